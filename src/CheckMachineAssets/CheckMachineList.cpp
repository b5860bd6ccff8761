/*
 * Turns a machine's item and sound lists into a plan of rows, lays these out in a scroll
 * container, and lets picture rows look themselves up in two atlases. The constructor builds the
 * display; `create` then starts both atlas loads, which need an object already held by a shared
 * pointer. Each load reports its end to `onAtlasLoaded`, which does nothing until both have
 * reported. Scrolling only switches the visibility of rows. `destroy` undoes this in order: event
 * handlers first, then rows, then loaders, then the base dialog.
 */
#include "CheckMachineAssets/CheckMachineList.h"

#include "Assets.h"
#include "CheckMachineAssets/AssetManagerNoCache.h"
#include "CheckMachineAssets/CheckMachineListItemImage.h"
#include "CheckMachineAssets/CheckMachineListItemSound.h"
#include "CheckMachineAssets/ContentAddress.h"
#include "GameConstants.h"
#include "GameDisplayHelpers.h"
#include "engine/controls/Button.h"
#include "engine/controls/ScrollContainer.h"
#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"

namespace {

// Each entry is used twice: as the key looked up in the sound set and as the role its row shows.
constexpr std::array<const char*, 4> kSingleSounds = {"pull", "background", "wheel_spin", "wheel_stop"};
constexpr std::uint32_t kCloseColor = 0x425885;
constexpr float kFaceWidthLess = 12.0f;
constexpr float kFaceHeightMore = 40.0f;
constexpr float kTitleWidth = 222.0f;
constexpr float kTitleHeight = 50.0f;
constexpr float kTitleTop = 4.0f;
constexpr float kCloseFromBottom = 6.0f;

// A value that is not a string becomes empty text instead of making `get` throw, so such an item
// still takes up a row.
std::string text(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

// No shared pointer owns the object yet, so `weak_from_this()` would be empty here; that is why
// the atlas loads wait for `create`.
CheckMachineList::CheckMachineList(std::int64_t machineId, const nlohmann::json& items,
                                   const nlohmann::json& soundSet)
    : machineId_(machineId) {
    buildFace();
    buildRows(rowsFor(machineId, items, soundSet));
}

std::shared_ptr<CheckMachineList> CheckMachineList::create(std::int64_t machineId,
                                                           const nlohmann::json& items,
                                                           const nlohmann::json& soundSet) {
    auto list = std::make_shared<CheckMachineList>(machineId, items, soundSet);
    list->loadAtlases();
    return list;
}

// Machine 7 with items ["7/a.png"] and sounds {"pull": "p.mp3", "wins": ["w.mp3"]} gives eight
// rows: 7/lobby.png, 7/bg.png, 7/a.png, pull with 7/sounds/p.mp3, three single roles without a
// path, and win with 7/sounds/w.mp3. There are never fewer than six rows, even when both inputs
// are null.
std::vector<CheckMachineList::RowPlan> CheckMachineList::rowsFor(std::int64_t machineId,
                                                                 const nlohmann::json& items,
                                                                 const nlohmann::json& soundSet) {
    const std::string folder = std::to_string(machineId) + "/";
    std::vector<RowPlan> rows = {{false, "", folder + "lobby.png"}, {false, "", folder + "bg.png"}};
    if (items.is_array()) {
        for (const auto& item : items) {
            // Items are taken as complete paths; unlike the sounds, they get no machine folder put
            // in front.
            rows.push_back({false, "", text(item)});
        }
    }
    const auto soundPath = [&](const nlohmann::json& file) -> std::optional<std::string> {
        if (!file.is_string()) {
            return std::nullopt;
        }
        return folder + "sounds/" + file.get<std::string>();
    };
    // `value()` throws on JSON that is not an object, so anything else is replaced by an empty
    // object and each role simply finds no file.
    const nlohmann::json sounds = soundSet.is_object() ? soundSet : nlohmann::json::object();
    for (const char* role : kSingleSounds) {
        // A missing role yields null, which `soundPath` turns into no path; the row is still
        // added, so the gap shows in the list.
        rows.push_back({true, role, soundPath(sounds.value(role, nlohmann::json()))});
    }
    // These keys hold lists and give one row per file. A missing or empty list adds no row, while
    // an entry that is not a string adds one without a path.
    for (const auto& [key, role] : {std::pair{"wins", "win"}, std::pair{"non_wins", "nonWin"}}) {
        const auto files = sounds.value(key, nlohmann::json::array());
        if (files.is_array()) {
            for (const auto& file : files) {
                rows.push_back({true, role, soundPath(file)});
            }
        }
    }
    return rows;
}

// Both comparisons are strict, so a row that just touches the window's edge stays visible. With
// 60-point rows and scroll 130 the window spans 130 to 330: row 1 ends at 120 and is hidden, rows
// 2 to 5 show, and row 6 starts at 360 and is hidden.
bool CheckMachineList::isRowHidden(float scroll, int index, float rowHeight) {
    const float top = static_cast<float>(index) * rowHeight;
    return scroll > top + rowHeight || scroll + CONTAINER_HEIGHT < top;
}

void CheckMachineList::loadAtlases() {
    const std::string folder = std::to_string(machineId_) + "/";
    const auto atlas = [&](double scale, const std::string& suffix, bool hd) {
        auto loader = std::make_unique<AssetManagerNoCache>(scale);
        for (const char* extension : {".png", ".xml"}) {
            // A path without a content address is left out of the queue. The load is started all
            // the same, because an empty queue also reports 1 and `onAtlasLoaded` counts on
            // hearing from both loaders.
            if (const auto address = ContentAddress::of(folder + "spritesheet-" + suffix + extension)) {
                loader->enqueue({*address});
            }
        }
        // The handler captures a raw `this`; the weak pointer tells it whether the list still
        // exists when the report arrives, without keeping the list alive.
        const std::weak_ptr<engine::DisplayObject> alive = weak_from_this();
        loader->loadQueue([this, alive, hd](double ratio) {
            if (ratio == 1.0 && !alive.expired()) {
                onAtlasLoaded(hd);
            }
        });
        return loader;
    };
    amHd_ = atlas(2, "hd", true);
    amSd_ = atlas(1, "sd", false);
}

void CheckMachineList::onAtlasLoaded(bool hd) {
    (hd ? hdLoaded_ : sdLoaded_) = true;
    // A row accepts only one check and needs both atlases for it, so the first report just sets
    // its flag and the second does the work. The loaders are null again after `destroy`, which
    // also ends a late report here.
    if (!hdLoaded_ || !sdLoaded_ || !amSd_ || !amHd_) {
        return;
    }
    for (const auto& row : menuItems_) {
        // Sound rows share the list but have no atlas check; the cast yields null for them.
        if (auto* picture = dynamic_cast<CheckMachineListItemImage*>(row.get())) {
            picture->checkAssetInSpriteSheet(*amSd_, *amHd_);
        }
    }
}

// Everything is placed around an origin in the middle of the screen. On a 480 by 320 screen the
// face is 468 by 360 at (-234, -180), so it reaches 20 points past the top and bottom edges, and
// the title starts at y -156.
void CheckMachineList::buildFace() {
    const engine::Rectangle screen = GameDisplayHelpers::ScreenSize();
    auto face = engine::Image::create(Assets::GetTexture("dialog_bg_huge"));
    face->setWidth(screen.width - kFaceWidthLess);
    face->setHeight(screen.height + kFaceHeightMore);
    face->setPosition(-face->width() / 2.0f, -face->height() / 2.0f);
    addChild(face);

    auto title = engine::TextField::create(
        kTitleWidth, kTitleHeight, "Assets for Machine: " + std::to_string(machineId_),
        std::string(GameConstants::FONT_CANDAL_SHADOW_STROKE), 36, GameConstants::COLOR_PLATINUM);
    title->setAutoScale(true);
    title->setPosition(-kTitleWidth / 2.0f, -screen.height / 2.0f + kTitleTop);
    addChild(title);

    closeButton_ = engine::Button::create(Assets::GetTexture("button_blank"), "Close");
    closeButton_->setFontName(std::string(GameConstants::FONT_CANDAL_SHADOW_SMALL));
    closeButton_->setFontColor(GameConstants::COLOR_PLATINUM);
    closeButton_->setColor(kCloseColor);
    // With the pivot in the middle, the position below names the button's centre; half its height
    // is therefore taken off to keep its lower edge 6 points above the screen's bottom.
    GameDisplayHelpers::SetPivotPointToCenter(*closeButton_);
    closeButton_->setPosition(0.0f, screen.height / 2.0f - kCloseFromBottom - closeButton_->height() / 2.0f);
    addChild(closeButton_);
    closeTap_ = closeButton_->addEventListener(engine::Event::TRIGGERED, [this](engine::Event&) {
        // Disabled before the dialog is dismissed, so a second tap cannot ask for another
        // dismissal.
        closeButton_->setEnabled(false);
        dismissDialog();
    });
}

void CheckMachineList::buildRows(const std::vector<RowPlan>& rows) {
    float y = 0.0f;
    for (const RowPlan& plan : rows) {
        std::shared_ptr<CheckMachineListItem> row;
        if (plan.isSound) {
            row = CheckMachineListItemSound::create(plan.role, plan.path);
        } else {
            // Dereferenced without a check: `rowsFor` gives every picture row a path, though
            // possibly an empty one. Only sound rows may lack theirs.
            row = CheckMachineListItemImage::create(*plan.path);
        }
        // Rows are stacked by their own heights, while `isRowHidden` computes a top as index times
        // one height. The two agree only as long as all rows are equally high.
        row->setY(y);
        y += row->rowHeight();
        menuItems_.push_back(std::move(row));
    }
    // `front()` relies on the plan never being empty; `rowsFor` always begins with the lobby and
    // background pictures.
    const float width = menuItems_.front()->rowWidth();
    container_ = engine::ScrollContainer::create(width, CONTAINER_HEIGHT);
    for (const auto& row : menuItems_) {
        container_->addChild(row);
    }
    const float screenHeight = GameDisplayHelpers::ScreenSize().height;
    container_->setPosition(-width / 2.0f, -screenHeight / 2.0f + kTitleTop + kTitleHeight);
    addChild(container_);
    scrolled_ =
        container_->addEventListener(engine::ScrollContainer::SCROLL, [this](engine::Event&) { onScroll(); });
}

// The first row's height stands for all of them. Visibility is worked out for the whole list on
// each scroll event, so a row that comes back into the window is shown again.
void CheckMachineList::onScroll() {
    const float scroll = container_->verticalScrollPosition();
    const float rowHeight = menuItems_.front()->rowHeight();
    for (std::size_t i = 0; i < menuItems_.size(); ++i) {
        menuItems_[i]->setVisible(!isRowHidden(scroll, static_cast<int>(i), rowHeight));
    }
}

void CheckMachineList::destroy() {
    // Both handlers use members that are cleared below; `onScroll`, for one, calls `front()` on
    // the rows. They must be cut off before anything else goes.
    scrolled_.cancel();
    closeTap_.cancel();
    for (const auto& row : menuItems_) {
        row->removeFromParent(false);
        row->destroy();
    }
    menuItems_.clear();
    // Rows go before the loaders whose textures they may show. Resetting each pointer lets the
    // null check skip it if `destroy` runs again.
    for (auto* loader : {&amSd_, &amHd_}) {
        if (*loader) {
            (*loader)->purge();
            (*loader)->dispose();
            loader->reset();
        }
    }
    container_.reset();
    closeButton_.reset();
    ModalDialog::destroy();
}
