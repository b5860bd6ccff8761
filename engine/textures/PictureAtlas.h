#pragma once

#include <memory>
#include <vector>

#include "engine/textures/RootTexture.h"

struct SDL_Renderer;

namespace engine {

// Packs loose pictures that arrive one by one (downloaded machine pictures) into shared atlas
// pages on the GPU, so a screen of many of them draws in one call instead of one per picture.
// Pictures go on shelves of pages of a fixed size; a new page opens when one is full. The owner
// keeps the atlas as long as what it handed out is shown.
class PictureAtlas {
public:
    static constexpr int kPageWidth = 2048;
    static constexpr int kPageHeight = 1024;

    // Pictures of this many pixels per point only (the machines' high-definition ones: 2).
    PictureAtlas(SDL_Renderer* renderer, float scale);

    // The picture's copy on a page, the same size in points; the picture itself when it cannot be
    // packed (no renderer, another scale, larger than a page, a GPU that refuses a target).
    std::shared_ptr<Texture> add(const std::shared_ptr<Texture>& picture);

    int pageCount() const { return static_cast<int>(pages_.size()); }

private:
    struct Page {
        std::shared_ptr<RootTexture> texture;
        int shelfX = 0;
        int shelfY = 0;
        int shelfHeight = 0;
    };
    // A free spot of that size on the last page or a new one; false when none can be made.
    bool place(int width, int height, Page*& page, int& x, int& y);
    std::shared_ptr<RootTexture> newPage();
    bool copy(const Texture& picture, const RootTexture& page, int x, int y) const;

    SDL_Renderer* renderer_;
    float scale_;
    std::vector<Page> pages_;
};

}  // namespace engine
