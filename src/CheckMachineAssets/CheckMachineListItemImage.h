#pragma once

#include <array>
#include <memory>
#include <string>

#include "CheckMachineAssets/CheckMachineListItem.h"

namespace engine {
class Texture;
}

class AssetManagerNoCache;

// A picture row of the machine-asset list. Its left half ("android") looks the picture up in the
// machine's standard- and high-definition atlases once both have loaded; its right half ("ios")
// downloads the "-hd.png" and "-ipadhd.png" variants from the content server at once, each
// showing as a thumbnail when it arrives or a red square when it does not. Owned by the list.
class CheckMachineListItemImage : public CheckMachineListItem {
public:
    static constexpr float MAX_IMAGE_HEIGHT = 38.0f;

    explicit CheckMachineListItemImage(std::string path);
    static std::shared_ptr<CheckMachineListItemImage> create(std::string path);

    const std::string& sourceUrl() const { return sourceUrl_; }
    // The name the atlases know the picture by: the path without the machine's folder and without
    // its first ".png".
    static std::string atlasName(const std::string& path);
    // The size label of a thumbnail: width and height rounded, joined by "x".
    static std::string sizeText(float width, float height);

    // The atlas check; runs once, later calls do nothing.
    void checkAssetInSpriteSheet(const AssetManagerNoCache& amSd, const AssetManagerNoCache& amHd);

    void destroy() override;

private:
    struct Place;

    void addLabels();
    void addPlaces();
    void loadImageAsset();
    void loadVariant(std::size_t place, const std::string& variantPath);
    void onVariantLoaded(std::size_t place);
    void markUnsafe();
    // A thumbnail covering 38 by 38 points, its top 2 points below the row's top, with the size
    // label over it for "bg" paths.
    void addThumbnail(std::shared_ptr<engine::Texture> texture, float left, float labelWidth,
                      float labelHeight);
    void checkAtlas(const AssetManagerNoCache& loader, const std::shared_ptr<engine::TextField>& label,
                    float sizeFactor);

    std::string sourceUrl_;
    std::array<std::unique_ptr<Place>, 2> places_;
    std::shared_ptr<engine::TextField> pathLabel_;
    std::shared_ptr<engine::TextField> sdLabel_;
    std::shared_ptr<engine::TextField> hdLabel_;
    bool checked_ = false;
};
