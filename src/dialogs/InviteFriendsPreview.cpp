/*
 * The constructor does all the work at once: backdrop, dialog, then the one outcome that the name
 * selects. The dialog's open hook is emptied before the dialog is added, since adding it may lead
 * to the hook being run. From then on the picture depends only on the calls made in showOutcome.
 */
#include "dialogs/InviteFriendsPreview.h"

#include <array>
#include <cstdint>
#include <vector>

#include "Friend.h"
#include "GameDisplayHelpers.h"
#include "dialogs/DialogInviteFriends.h"
#include "engine/controls/List.h"
#include "engine/display/Quad.h"

namespace {

constexpr std::uint32_t kBackdrop = 0x2E5A8C;

// The names mix short, very long, accented and hyphenated ones, so the rows show how each kind is
// drawn.
std::vector<Friend> demoFriends() {
    static constexpr std::array<std::array<const char*, 2>, 12> kPeople{{{"Anna", "Karlsson"},
                                                                         {"Bartholomew", "Featherstonehaugh"},
                                                                         {"Chloé", "Dubois"},
                                                                         {"Dmitri", "Volkov"},
                                                                         {"Eun-ji", "Park"},
                                                                         {"Farah", "Haddad"},
                                                                         {"Gustavo", "Lima"},
                                                                         {"Hana", "Sato"},
                                                                         {"Ingrid", "Olsen"},
                                                                         {"João", "Pereira"},
                                                                         {"Kwame", "Mensah"},
                                                                         {"Lena", "Schmidt"}}};
    std::vector<Friend> friends;
    for (std::size_t i = 0; i < kPeople.size(); ++i) {
        // Ids count up from the index, from "1000" for Anna to "1011" for Lena, so no two friends
        // share one.
        friends.emplace_back(std::to_string(1000 + i), kPeople[i][0], kPeople[i][1]);
    }
    return friends;
}

}  // namespace

InviteFriendsPreview::InviteFriendsPreview(const std::string& name) {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    addChild(engine::Quad::create(screen.width, screen.height, kBackdrop));
    dialog_ = DialogInviteFriends::create();
    // Nothing loads: the preview shows the outcome itself.
    dialog_->onOpenAnimationComplete = nullptr;
    addChild(dialog_);
    showOutcome(name);
}

void InviteFriendsPreview::showOutcome(const std::string& name) {
    if (name == "invite-friends-error") {
        dialog_->showMessage(DialogInviteFriends::kLoadErrorText);
    } else if (name == "invite-friends-empty") {
        dialog_->showMessage(DialogInviteFriends::kNoFriendsText);
    } else if (name == "invite-friends-permission") {
        // The prompt is a view of its own, not another text for showMessage.
        dialog_->showPermissionPrompt();
    } else {
        // This is also the fallback: "invite-friends" and a name not handled above both end here.
        // The friends go in before the selection, because the indices refer to rows that must
        // exist by then; in the order built, 1 and 3 are Bartholomew and Dmitri.
        dialog_->showFriends(demoFriends());
        dialog_->list()->setSelectedIndices({1, 3});
    }
}

void InviteFriendsPreview::destroy() {
    // The test lets a second call skip the dialog, whose pointer is empty by then.
    if (dialog_) {
        dialog_->destroy();
        dialog_.reset();
    }
    engine::Sprite::destroy();
}
