#pragma once

#include <memory>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/events/Subscription.h"
#include "quests/QuestInfo.h"

class QuestProgressBar;

namespace engine {
class Texture;
}

// A panel that slides in at the screen's edge after a spin that made progress on an objective,
// counts its bars up from the old to the new value and slides away by itself: reel items from the
// bottom, credits and the collection from the top. The play state adds it on top of the machine
// layer; from then on the popup owns its life and removes and disposes itself at the end.
class QuestPopup : public engine::Sprite {
public:
    static constexpr double kBarsSeconds = 1.5;  // the bars' wait and run, before the exit begins

    explicit QuestPopup(QuestInfo questInfo);
    static std::shared_ptr<QuestPopup> create(QuestInfo questInfo) {
        return std::make_shared<QuestPopup>(std::move(questInfo));
    }

    const std::vector<std::shared_ptr<QuestProgressBar>>& bars() const { return bars_; }
    float panelHeight() const { return panelHeight_; }

    void destroy() override;

private:
    struct Movement {
        float x;       // the panel's top centre, from the screen's centre
        float startY;  // off screen
        float shownY;  // where it stays
        double slideSeconds;
        double waitSeconds;  // shown, after the bars have run
    };
    Movement movement() const;

    void buildPanel(float height, float opacity);
    void addTitle(const char* title, float y);
    void buildReelItems();
    void buildCreditGoal();
    void buildPrizeSet();
    std::shared_ptr<QuestProgressBar> addBar(double start, double end, float y, bool numbered,
                                             double startNumber = 0, double endNumber = 0, double target = 0);
    void addCheckMark(const QuestProgressBar& bar);
    void addIcon(std::shared_ptr<engine::Texture> texture, float scale, const QuestProgressBar& bar);

    void slideIn();
    void runBars();

    QuestInfo questInfo_;
    std::vector<std::shared_ptr<QuestProgressBar>> bars_;
    std::vector<double> barEnds_;
    float panelHeight_ = 0.0f;
    engine::Subscription arrival_;
};
