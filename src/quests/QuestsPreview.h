#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Sprite.h"

struct ObjectivesOwner;
class ObjectivesDialogHost;
class CollectionPieceFlight;

// A stand-in machine for a scripted headless run to look at the objectives screens: it opens a
// machine's files (kept in the storage folder or fetched from the content server), fills a
// visit's objectives by hand, and answers what the widgets ask of their owner. "quests" shows
// the objectives dialog with a partly revealed puzzle and a star dropping in, "quest-piece" a
// collection piece flying into it, "quest-popups" the stars button and the three quest popups.
class QuestsPreview : public engine::Sprite {
public:
    static constexpr int kMachineId = 3;

    // The names a headless script shows it by.
    static constexpr std::array<std::string_view, 3> kNames{"quests", "quest-piece", "quest-popups"};

    explicit QuestsPreview(std::string name);
    ~QuestsPreview() override;
    static std::shared_ptr<QuestsPreview> create(std::string name) {
        auto preview = std::make_shared<QuestsPreview>(std::move(name));
        preview->openMachine();
        return preview;
    }

    void destroy() override;

private:
    void openMachine();
    void onMachineLoaded();
    void fillObjectives();
    void showPopups();
    void flyPiece();

    std::string name_;
    std::shared_ptr<ObjectivesOwner> owner_;
    std::shared_ptr<engine::Sprite> machineLayer_;
    std::unique_ptr<ObjectivesDialogHost> host_;
    std::unique_ptr<CollectionPieceFlight> flight_;
};
