/*
 * Sets up what the quest tests share and wires it together: the info goes to the owner, the
 * owner's closing callback goes to the dialog host, and the host's chain callback counts its
 * calls. The host also gets the play state and the machine layer, which are placed on the stage
 * here. Tests change info first and then ask the host for a dialog; they may replace either
 * callback.
 */
#pragma once

#include <memory>

#include "SlotMachineSingleton.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "quests/ObjectiveInfo.h"
#include "quests/ObjectivesDialogHost.h"
#include "quests/ObjectivesOwner.h"
#include "support/GameTest.h"
#include "support/TestTexture.h"

// The objectives screens over a stand-in machine: the packaged pictures they draw at their real
// sizes, the machine's puzzle picture, and an owner that answers like the play state.
struct QuestsTest : GameTest {
    QuestsTest() {
        for (const auto& [name, width, height] : kPictures) {
            addPicture(name, width, height);
        }
        // At 120 by 96, five columns and four rows give pieces of exactly 24 by 24, the size the
        // position checks rely on.
        SlotMachineSingleton::getInstance().assetManager().addTexture("puzzle-hd",
                                                                      TestTexture::make(120, 96));
        owner->objectiveInfo = info;
        // Keeps the host's answer to the close in moveOn, where a test can read it.
        owner->dialogQuestsIsClosing = [this] { moveOn = host.dialogQuestsIsClosing(); };
        host.continuePostSpinChain = [this] { ++chainContinued; };
        stage->addChild(playState);
        playState->addChild(machineLayer);
    }
    // Closes down the host while the owner and the layers it was given are still there.
    ~QuestsTest() override { host.destroy(); }

    std::shared_ptr<engine::Texture> picture(const char* name) { return pictures.at(name); }

    // Looks at direct children, not deeper ones, and compares textures rather than names, so
    // "star" does not count a "star_full". Children that are not images give a null cast and are
    // passed over.
    int imagesOf(const engine::DisplayObjectContainer& parent, const char* name) {
        int found = 0;
        for (int i = 0; i < parent.numChildren(); ++i) {
            const auto image = std::dynamic_pointer_cast<engine::Image>(parent.childAt(i));
            found += image && image->texture() == picture(name) ? 1 : 0;
        }
        return found;
    }

    struct Picture {
        const char* name;
        float width;
        float height;
    };
    static constexpr Picture kPictures[] = {{"level_bar_bg", 91, 20},
                                            {"level_bar", 88, 18},
                                            {"star_full", 40, 40},
                                            {"star_empty", 40, 40},
                                            {"star", 24, 24},
                                            {"checkbox_check", 24, 24},
                                            {"icon_coin", 24, 24},
                                            {"button_blank_wide", 160, 36},
                                            {"button_close", 36, 36},
                                            {"scale_white_rounded_20", 22, 22},
                                            {"scale_black_rounded_20", 22, 22},
                                            {"dialog_bg_huge", 400, 300},
                                            {"color_swatch_yellow_coin", 6, 6}};

    std::shared_ptr<ObjectiveInfo> info = std::make_shared<ObjectiveInfo>(0, 100);
    std::shared_ptr<ObjectivesOwner> owner = std::make_shared<ObjectivesOwner>();
    std::shared_ptr<engine::Sprite> playState = engine::Sprite::create();
    std::shared_ptr<engine::Sprite> machineLayer = engine::Sprite::create();
    // Must stay below owner, playState and machineLayer: members are built in the order of
    // declaration, and the host is built from these three.
    ObjectivesDialogHost host{owner, playState, machineLayer};
    ObjectiveInfo::MoveOn moveOn = ObjectiveInfo::MoveOn::None;
    int chainContinued = 0;
};
