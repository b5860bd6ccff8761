#pragma once

#include <array>
#include <functional>
#include <memory>

#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"

struct ObjectivesOwner;
class ObjectiveInfo;
class Puzzle;

namespace engine {
class Button;
class Image;
}  // namespace engine

// "Earn Stars!": the open machine's three objectives side by side, each with its star and
// progress, the collection with its puzzle. Newly earned stars drop into their slots here and a
// newly won piece flies into the puzzle. The play state's ObjectivesDialogHost builds and shows
// it; its close tells the owner first, then slides out, then runs completionBlock at once.
class DialogQuests : public ModalDialog {
public:
    static constexpr double kFirstDropSeconds = 1.0;
    static constexpr double kDropSpacingSeconds = 0.5;
    static constexpr double kDropSeconds = 0.6;

    explicit DialogQuests(std::weak_ptr<ObjectivesOwner> owner);
    static std::shared_ptr<DialogQuests> create(std::weak_ptr<ObjectivesOwner> owner) {
        return std::make_shared<DialogQuests>(std::move(owner));
    }

    // Schedules the drop of each just-earned star, credit first: 1 s, then 0.5 s apart.
    void processStarEarned();
    void animateStarEarned(int starNumber);

    const std::shared_ptr<Puzzle>& collectionPuzzle() const { return collectionPuzzle_; }
    const std::shared_ptr<engine::Image>& star(int starNumber) const;
    const std::shared_ptr<engine::Button>& closeButton() const { return closeButton_; }

    std::function<void()> completionBlock;

    void destroy() override;

private:
    void buildFrame();
    void buildStar(int starNumber, const ObjectiveInfo& info, float x, float y);
    void buildCaption(const char* text, bool earned, float x, float y);
    void buildCreditColumn(const ObjectiveInfo& info);
    void buildReelItemsColumn(const ObjectiveInfo& info);
    void buildCollectionColumn(const ObjectiveInfo& info);
    void buildPanel(float centreX);
    void onStarLanded(int starNumber);
    void onCloseTapped();

    std::weak_ptr<ObjectivesOwner> owner_;
    std::shared_ptr<Puzzle> collectionPuzzle_;
    std::array<std::shared_ptr<engine::Image>, 3> stars_;
    std::array<std::shared_ptr<engine::Image>, 3> landedStars_;
    std::shared_ptr<engine::Button> closeButton_;
    engine::Subscription closeTapped_;
};
