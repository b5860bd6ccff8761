/*
 * Shows one picture path as a row and fills it from two independent sources. `create` builds
 * labels and placeholders, then starts a separate download for each of two file variants; every
 * finished download replaces its spinner with a thumbnail or a red mark. Later the list calls
 * `checkAssetInSpriteSheet` once both atlases are in, which adds a thumbnail above "sd" and "hd"
 * or turns that label red. Both routes end in `addThumbnail`. Download handlers hold only a weak
 * pointer to the row, and `destroy` drops loaders that are still running.
 */
#include "CheckMachineAssets/CheckMachineListItemImage.h"

#include <algorithm>
#include <cmath>

#include "Assets.h"
#include "CheckMachineAssets/AssetManagerNoCache.h"
#include "CheckMachineAssets/ContentAddress.h"
#include "GameConstants.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/text/TextField.h"
#include "engine/textures/Texture.h"
#include "widgets/Spinner.h"

namespace {

constexpr float kTextInset = 8.0f;
constexpr float kSmallLabelHeight = 10.0f;
constexpr float kSideLabelHeight = 16.0f;
constexpr float kSideLabelWidth = 60.0f;
constexpr float kAndroidMiddle = 30.0f;
constexpr float kIosMiddle = 220.0f;
constexpr float kSdLeft = 60.0f;
constexpr float kHdLeft = 140.0f;
constexpr float kPathGap = 2.0f;
// This array and the three below are read with the same index as `places_`, so their entries must
// stay in the same order.
constexpr std::array<float, 2> kPlaceLefts = {240.0f, 320.0f};
constexpr std::array<const char*, 2> kPlaceLabels = {"ios hd", "ipad hd"};
constexpr std::array<const char*, 2> kFlashLabels = {"flash hd", "flash sd"};
constexpr std::array<const char*, 2> kVariantEndings = {"-hd.png", "-ipadhd.png"};
constexpr float kSpinnerSize = 20.0f;
constexpr float kThumbnailTop = 2.0f;
constexpr float kSizeLabelWidth = 50.0f;
constexpr float kSizeLabelHeight = 10.0f;
constexpr std::string_view PNG = ".png";

bool pathHolds(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// "7/bg.png" with "-hd.png" becomes "7/bg-hd.png". Only the first ".png" is replaced, and a path
// without one comes back unchanged.
std::string withFirstPngReplaced(const std::string& path, std::string_view replacement) {
    std::string variant = path;
    if (const auto at = variant.find(PNG); at != std::string::npos) {
        variant.replace(at, PNG.size(), replacement);
    }
    return variant;
}

}  // namespace

// One thumbnail place of the "ios" half: its placeholder and spinner until its download ends.
struct CheckMachineListItemImage::Place {
    // Stays in place when the download fails, with the red mark over it; only a loaded thumbnail
    // removes it.
    std::shared_ptr<engine::Image> placeholder;
    // Null once the download has ended or the path has been marked as having no address.
    std::shared_ptr<engine::Image> spinner;
    std::shared_ptr<engine::TextField> label;
    // Null until a download is asked for, and again after its result has been taken over.
    std::unique_ptr<AssetManagerNoCache> loader;
    std::string name;  // what the loader calls the variant
};

CheckMachineListItemImage::CheckMachineListItemImage(std::string path)
    : CheckMachineListItem(AssetType::Image), sourceUrl_(std::move(path)) {
    addLabels();
    addPlaces();
}

// Downloads start only after `make_shared`, since their handlers need a working
// `weak_from_this()`.
std::shared_ptr<CheckMachineListItemImage> CheckMachineListItemImage::create(std::string path) {
    auto row = std::make_shared<CheckMachineListItemImage>(std::move(path));
    row->loadImageAsset();
    return row;
}

// Cuts through the first slash only, so deeper folders remain part of the region's name:
// "7/sub/a.png" gives "sub/a". Without a slash just the first ".png" goes.
std::string CheckMachineListItemImage::atlasName(const std::string& path) {
    const auto slash = path.find('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (const auto at = name.find(PNG); at != std::string::npos) {
        name.erase(at, PNG.size());
    }
    return name;
}

// Rounds to whole numbers: 99.6 by 50.2 reads "100x50".
std::string CheckMachineListItemImage::sizeText(float width, float height) {
    return std::to_string(std::lround(width)) + "x" + std::to_string(std::lround(height));
}

// With a 60-point row, `middle` is 30 and `bottom` 52: the path's box spans y 18 to 30 and is 60 -
// 8 - 2 = 50 points wide, the side labels span 36 to 52 and the small ones 42 to 52.
void CheckMachineListItemImage::addLabels() {
    const float middle = rowHeight() / 2.0f;
    const float bottom = textBottom();
    // The atlas thumbnails come in above "sd": a long path shrinks rather than run under them.
    pathLabel_ =
        addLabel({sourceUrl_, GameConstants::FONT_HELVETICA_SMALL, kPathFontSize, kGreyText}, kTextInset,
                 middle - kPathLineHeight, kSdLeft - kTextInset - kPathGap, kPathLineHeight);
    pathLabel_->setVerticalAlign(engine::VerticalAlign::Bottom);
    const Label side{"android", GameConstants::FONT_HELVETICA, 14, kGreyLabel,
                     engine::HorizontalAlign::Center};
    addLabel(side, kAndroidMiddle - kSideLabelWidth / 2.0f, bottom - kSideLabelHeight, kSideLabelWidth,
             kSideLabelHeight);
    addLabel({"ios", side.font, side.size, side.color, side.align}, kIosMiddle - kSideLabelWidth / 2.0f,
             bottom - kSideLabelHeight, kSideLabelWidth, kSideLabelHeight);
    // Kept as members because the atlas check recolours them and takes each label's x as the left
    // edge of its thumbnail.
    sdLabel_ = addLabel({"sd", GameConstants::FONT_HELVETICA}, kSdLeft, bottom - kSmallLabelHeight,
                        MAX_IMAGE_HEIGHT, kSmallLabelHeight);
    hdLabel_ = addLabel({"hd", GameConstants::FONT_HELVETICA}, kHdLeft, bottom - kSmallLabelHeight,
                        MAX_IMAGE_HEIGHT, kSmallLabelHeight);
}

void CheckMachineListItemImage::addPlaces() {
    const bool flash = pathHolds(sourceUrl_, "spritesheet");
    for (std::size_t i = 0; i < places_.size(); ++i) {
        auto place = std::make_unique<Place>();
        place->placeholder = engine::Image::create(Assets::GetTexture("lobby_holder"));
        place->placeholder->setWidth(MAX_IMAGE_HEIGHT);
        place->placeholder->setHeight(MAX_IMAGE_HEIGHT);
        place->placeholder->setTouchable(false);
        place->placeholder->setPosition(kPlaceLefts[i], 0.0f);
        addChild(place->placeholder);
        place->spinner = Spinner::create();
        place->spinner->setWidth(kSpinnerSize);
        place->spinner->setHeight(kSpinnerSize);
        place->spinner->setTouchable(false);
        // The spinner is placed by its middle, the placeholder by its top left corner, hence the
        // added half size.
        place->spinner->setPosition(kPlaceLefts[i] + MAX_IMAGE_HEIGHT / 2.0f, MAX_IMAGE_HEIGHT / 2.0f);
        addChild(place->spinner);
        // The box is twice as wide as the placeholder and starts half a width to its left, so the
        // centred text sits under the placeholder's middle and has room on both sides.
        place->label = addLabel({flash ? kFlashLabels[i] : kPlaceLabels[i], GameConstants::FONT_HELVETICA, 8,
                                 kGreyLabel, engine::HorizontalAlign::Center},
                                kPlaceLefts[i] - MAX_IMAGE_HEIGHT / 2.0f, textBottom() - kSmallLabelHeight,
                                2 * MAX_IMAGE_HEIGHT, kSmallLabelHeight);
        places_[i] = std::move(place);
    }
}

void CheckMachineListItemImage::loadImageAsset() {
    // An atlas sheet has no iOS variants of its own; its placeholders keep turning.
    if (pathHolds(sourceUrl_, "spritesheet")) {
        return;
    }
    // Decided once for the whole row: without a content address for the path, no variant is asked
    // for and both places are marked at once.
    if (!ContentAddress::of(sourceUrl_)) {
        markUnsafe();
        return;
    }
    for (std::size_t i = 0; i < places_.size(); ++i) {
        loadVariant(i, withFirstPngReplaced(sourceUrl_, kVariantEndings[i]));
    }
}

// For "7/bg-hd.png" the loader files the texture under "bg-hd". That name is stored in the place,
// because `onVariantLoaded` has to ask for the texture by exactly the same one.
void CheckMachineListItemImage::loadVariant(std::size_t place, const std::string& variantPath) {
    const auto address = ContentAddress::of(variantPath);
    Place& target = *places_[place];
    target.name = AssetManagerNoCache::getName(*address).value_or("");
    // Each place has a loader of its own, so one variant can finish, fail or be dropped without
    // touching the other.
    target.loader = std::make_unique<AssetManagerNoCache>(1);
    target.loader->enqueue({*address});
    // A path without ".png" is still asked for, unchanged, but its answer shows nothing.
    if (!pathHolds(sourceUrl_, PNG)) {
        // With an empty handler `onVariantLoaded` is never reached, so the place keeps its
        // placeholder and spinner.
        target.loader->loadQueue({});
        return;
    }
    const std::weak_ptr<engine::DisplayObject> alive = weak_from_this();
    target.loader->loadQueue([this, alive, place](double ratio) {
        // The loader reports 1 for failed files too, so this means "ended", not "found";
        // `onVariantLoaded` tells the two apart by looking for the texture.
        if (ratio == 1.0 && !alive.expired()) {
            onVariantLoaded(place);
        }
    });
}

// Must run at most once per place, since it uses the spinner and then clears it; the loader's
// single final report ensures that. The local `texture` handle keeps the picture alive while the
// row switches over to it.
void CheckMachineListItemImage::onVariantLoaded(std::size_t index) {
    Place& place = *places_[index];
    Spinner::stop(place.spinner);
    place.spinner->removeFromParent(true);
    place.spinner.reset();
    auto texture = place.loader ? place.loader->getTexture(place.name) : nullptr;
    if (texture) {
        place.placeholder->removeFromParent(true);
        place.placeholder.reset();
        // Loaded at scale 1, so its size in points is its size in pixels.
        addThumbnail(texture, kPlaceLefts[index], texture->width(), texture->height());
    } else {
        addMark(false, kPlaceLefts[index] + MAX_IMAGE_HEIGHT / 2.0f, MAX_IMAGE_HEIGHT / 2.0f);
    }
    // The thumbnail holds its own texture; the loader has done its part (it may go inside its
    // own last report).
    place.loader.reset();
}

// Needs the labels and places built by the constructor. The placeholders stay under the red marks,
// and no loader has been created at this point.
void CheckMachineListItemImage::markUnsafe() {
    pathLabel_->setColor(kRedText);
    for (std::size_t i = 0; i < places_.size(); ++i) {
        Spinner::stop(places_[i]->spinner);
        places_[i]->spinner->removeFromParent(true);
        places_[i]->spinner.reset();
        addMark(false, kPlaceLefts[i] + MAX_IMAGE_HEIGHT / 2.0f, MAX_IMAGE_HEIGHT / 2.0f);
    }
}

// The label's size is passed separately because a texture's size in points may differ from the
// pixel size to be shown. Were the square 40 points, an 80 by 20 texture would have scales 0.5 and
// 2; taking 2 draws it 160 by 40, running past the square on the right.
void CheckMachineListItemImage::addThumbnail(std::shared_ptr<engine::Texture> texture, float left,
                                             float labelWidth, float labelHeight) {
    auto thumbnail = engine::Image::create(texture);
    // Covers the square: the larger of the two scales that would fit width and height.
    const float scale = std::max(MAX_IMAGE_HEIGHT / texture->width(), MAX_IMAGE_HEIGHT / texture->height());
    thumbnail->setScale(scale);
    thumbnail->setTouchable(false);
    thumbnail->setPosition(left, kThumbnailTop);
    addChild(thumbnail);
    // Only paths containing "bg" get the size written on them, wherever in the path those letters
    // stand.
    if (!pathHolds(sourceUrl_, "bg")) {
        return;
    }
    // Centres the text on the picture as drawn, which can be wider or taller than the square.
    const float middleX = left + texture->width() * scale / 2.0f;
    const float middleY = kThumbnailTop + texture->height() * scale / 2.0f;
    addLabel({sizeText(labelWidth, labelHeight), GameConstants::FONT_CANDAL_SHADOW_STROKE_SMALL, 8,
              GameConstants::COLOR_PLATINUM, engine::HorizontalAlign::Center},
             middleX - kSizeLabelWidth / 2.0f, middleY - kSizeLabelHeight / 2.0f, kSizeLabelWidth,
             kSizeLabelHeight);
}

void CheckMachineListItemImage::checkAssetInSpriteSheet(const AssetManagerNoCache& amSd,
                                                        const AssetManagerNoCache& amHd) {
    // A second pass would put another pair of thumbnails and size labels on top of the first.
    if (checked_) {
        return;
    }
    checked_ = true;
    // The standard set is loaded at scale factor 1, the high-definition one at 2: the hd region's
    // size in points is half its pixels, so its label doubles it.
    checkAtlas(amSd, sdLabel_, 1.0f);
    checkAtlas(amHd, hdLabel_, 2.0f);
}

void CheckMachineListItemImage::checkAtlas(const AssetManagerNoCache& loader,
                                           const std::shared_ptr<engine::TextField>& label,
                                           float sizeFactor) {
    // The address is tested first, so a path without one counts as missing even if the atlas holds
    // a region of that name.
    const auto region = ContentAddress::of(sourceUrl_) ? loader.getTexture(atlasName(sourceUrl_)) : nullptr;
    if (!region) {
        label->setColor(kRedText);
        return;
    }
    // Rounded in points first, then multiplied: an hd region 49.8 points wide is labelled 100.
    addThumbnail(region, label->x(), std::round(region->width()) * sizeFactor,
                 std::round(region->height()) * sizeFactor);
}

void CheckMachineListItemImage::destroy() {
    for (auto& place : places_) {
        if (!place) {
            continue;
        }
        // The handler's weak pointer only tells whether the row object still exists, and a
        // destroyed row may still be held somewhere. The loader is therefore dropped here rather
        // than left to the row's destructor.
        place->loader.reset();
        Spinner::stop(place->spinner);
    }
    // The thumbnails' textures are this row's own or the atlases' regions; letting go of the
    // pictures is all either needs.
    CheckMachineListItem::destroy();
}
