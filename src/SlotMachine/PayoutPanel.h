#pragma once

#include <memory>

#include "common/EventSubscription.h"
#include "engine/display/Sprite.h"

namespace engine {
class Button;
}
class ISlotMachine;

// The payouts panel: the machine's ordinary symbols, one row each, with the counts they pay for.
// The play state opens and closes it; its close button asks the play state to close it.
class PayoutPanel : public engine::Sprite {
public:
    static constexpr float kSymbolScale = 0.4f;
    static constexpr float kRowPitch = 30.0f;

    explicit PayoutPanel(std::weak_ptr<ISlotMachine> slotMachine);
    static std::shared_ptr<PayoutPanel> create(std::weak_ptr<ISlotMachine> slotMachine) {
        return std::make_shared<PayoutPanel>(std::move(slotMachine));
    }

    std::weak_ptr<ISlotMachine> slotMachine;
    int rowCount() const { return rowCount_; }

    // The close button's tap.
    void onHit();
    void destroy() override;

private:
    void addRows();

    std::shared_ptr<engine::Button> closeButton_;
    EventSubscription closeTapped_;
    int rowCount_ = 0;
};
