#pragma once

#include <memory>
#include <optional>
#include <string>

#include "CheckMachineAssets/CheckMachineListItem.h"
#include "engine/events/Subscription.h"
#include "engine/geom/Point.h"

namespace engine {
class TouchEvent;
}

class AssetManagerNoCache;

// A sound row of the machine-asset list: the sound's role and path, and for an MP3 path a holder
// that turns green once the file downloaded (red when it did not). A tap on the row plays the
// downloaded sound from its start; a touch that moves farther (a scroll of the list) plays
// nothing. A role the sound set leaves out shows "not specified" and downloads nothing. Owned by
// the list.
class CheckMachineListItemSound : public CheckMachineListItem {
public:
    // A tap moves less than this (points on the screen).
    static constexpr float TOUCH_MOVEMENT_TOLERANCE_X = 10.0f;
    static constexpr float TOUCH_MOVEMENT_TOLERANCE_Y = 4.0f;

    // `path` is none when the sound set has no file for the role.
    CheckMachineListItemSound(std::string soundType, std::optional<std::string> path);
    static std::shared_ptr<CheckMachineListItemSound> create(std::string soundType,
                                                             std::optional<std::string> path);

    const std::string& soundType() const { return soundType_; }
    const std::optional<std::string>& sourceUrl() const { return sourceUrl_; }
    // Whether the file has downloaded, so a tap plays it.
    bool isLoaded() const { return loaded_; }
    // Plays the downloaded sound from its beginning; nothing before it has arrived.
    void play();
    // Whether a touch that began and ended at these screen points is a tap.
    static bool isTap(engine::Point start, engine::Point end);

    void destroy() override;

private:
    void addLabels();
    void startDownload();
    void onLoaded();
    void onTouch(engine::TouchEvent& event);

    std::string soundType_;
    std::optional<std::string> sourceUrl_;
    std::unique_ptr<AssetManagerNoCache> loader_;
    std::string soundName_;
    float holderMiddleX_ = 0.0f;
    bool loaded_ = false;
    std::optional<engine::Point> touchStart_;
    engine::Subscription touched_;
};
