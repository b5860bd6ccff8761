#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dialogs/ModalDialog.h"
#include "engine/events/Subscription.h"

namespace engine {
class Button;
class ScrollContainer;
}  // namespace engine

class AssetManagerNoCache;
class CheckMachineListItem;

// The machine-asset list: every picture and sound of one machine in a scrolling column of rows,
// each checking its file on the content server, the picture rows also in the machine's two
// atlases, which the list loads itself through two uncached loaders. The checker state adds it
// over itself; "Close" ends it.
class CheckMachineList : public ModalDialog {
public:
    static constexpr float CONTAINER_HEIGHT = 200.0f;

    // What one row shows: a picture path, or a sound's role with its path (none when the sound
    // set has no file for the role).
    struct RowPlan {
        bool isSound = false;
        std::string role;
        std::optional<std::string> path;
        bool operator==(const RowPlan&) const = default;
    };

    CheckMachineList(std::int64_t machineId, const nlohmann::json& items, const nlohmann::json& soundSet);
    static std::shared_ptr<CheckMachineList> create(std::int64_t machineId, const nlohmann::json& items,
                                                    const nlohmann::json& soundSet);

    // The rows in list order: lobby.png, bg.png and each of `items`, then the sounds by role.
    static std::vector<RowPlan> rowsFor(std::int64_t machineId, const nlohmann::json& items,
                                        const nlohmann::json& soundSet);
    // Whether the row at `index` lies wholly outside the window at scroll position `scroll`.
    static bool isRowHidden(float scroll, int index, float rowHeight);

    const std::vector<std::shared_ptr<CheckMachineListItem>>& menuItems() const { return menuItems_; }
    const std::shared_ptr<engine::ScrollContainer>& container() const { return container_; }

    void destroy() override;

private:
    void loadAtlases();
    void buildRows(const std::vector<RowPlan>& rows);
    void buildFace();
    void onAtlasLoaded(bool hd);
    void onScroll();

    std::int64_t machineId_;
    std::unique_ptr<AssetManagerNoCache> amHd_;
    std::unique_ptr<AssetManagerNoCache> amSd_;
    bool hdLoaded_ = false;
    bool sdLoaded_ = false;
    std::vector<std::shared_ptr<CheckMachineListItem>> menuItems_;
    std::shared_ptr<engine::ScrollContainer> container_;
    std::shared_ptr<engine::Button> closeButton_;
    engine::Subscription scrolled_;
    engine::Subscription closeTap_;
};
