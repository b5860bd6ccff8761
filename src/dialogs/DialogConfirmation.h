#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"
#include "engine/geom/Point.h"

namespace engine {
class Button;
}

// "Are you sure?" before the player gives up the social log-in. It is empty when built; one of
// the two fill operations gives it its content. Each button tells the delegate's
// confirmReturnChooseFacebook (when it has one) and then closes the dialog.
class DialogConfirmation : public ModalDialog {
public:
    static constexpr const char* kFeatureText =
        "Logging in with Facebook will let you\n-Compete and sync progress across devices\n-Send and receive "
        "credits from friends";

    DialogConfirmation() = default;
    static std::shared_ptr<DialogConfirmation> create() { return std::make_shared<DialogConfirmation>(); }

    // "facebook" and "guest".
    void initForLoginConfirmation();
    // "facebook" and "Decline"; without the log-in button, one centred "Continue".
    void initWithFacebookFeatureList(bool shouldShowLoginButton);

    const std::vector<std::shared_ptr<engine::Button>>& buttons() const { return buttons_; }

    void destroy() override;

private:
    void fill(bool withLoginButton, const std::string& otherCaption);
    void addChoice(const std::string& caption, std::uint32_t color, engine::Point place, bool useFacebook);
    void choose(bool useFacebook);

    std::vector<std::shared_ptr<engine::Button>> buttons_;
    std::vector<engine::Subscription> presses_;
};
