/*
 * Copies separate textures into large shared pages and hands back a view of each one's spot, so
 * that many pictures can be drawn from one texture. Adding a picture reserves a spot, opening a
 * page when needed, then draws the picture there through the renderer. Pages fill in shelves, left
 * to right and top to bottom, and only the newest page is tried. When a step fails, the caller
 * gets the original texture back and can draw it as before.
 */
#include "engine/textures/PictureAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/render/RendererLifetimes.h"
#include "engine/runtime/Log.h"
#include "engine/textures/SubTexture.h"

namespace engine {

namespace {

// One pixel of clear space around each picture, so filtering never bleeds a neighbour in.
constexpr int kGutter = 1;

}  // namespace

PictureAtlas::PictureAtlas(SDL_Renderer* renderer, float scale) : renderer_(renderer), scale_(scale) {}

std::shared_ptr<Texture> PictureAtlas::add(const std::shared_ptr<Texture>& picture) {
    // A null picture fails the cast too and is returned as it came. The scales must match because
    // a page has a single scale for turning pixels into points.
    const auto* root = dynamic_cast<const RootTexture*>(picture.get());
    if (!renderer_ || !root || root->scale() != scale_ || !root->nativeTexture()) {
        return picture;
    }
    Page* page = nullptr;
    int x = 0;
    int y = 0;
    if (!place(root->pixelWidth(), root->pixelHeight(), page, x, y) || !copy(*root, *page->texture, x, y)) {
        return picture;
    }
    // Spots are counted in pixels but regions in points: at scale 2, pixel 101 becomes 50.5.
    const Rectangle region{static_cast<float>(x) / scale_, static_cast<float>(y) / scale_, root->width(),
                           root->height()};
    return std::make_shared<SubTexture>(page->texture, region);
}

// Expects `page` to be null on entry; it stays null when the newest page has no room, which is
// what opens another. A 30x20 picture reserves 32x22, so with shelfX at 0 it is drawn from x = 1
// and its neighbour from x = 33.
bool PictureAtlas::place(int width, int height, Page*& page, int& x, int& y) {
    const int w = width + 2 * kGutter;
    const int h = height + 2 * kGutter;
    if (w > kPageWidth || h > kPageHeight) {
        return false;
    }
    if (!pages_.empty()) {
        Page& last = pages_.back();
        if (last.shelfX + w > kPageWidth) {
            last.shelfY += last.shelfHeight;  // the next shelf
            last.shelfX = 0;
            last.shelfHeight = 0;
        }
        if (last.shelfY + h <= kPageHeight) {
            page = &last;
        }
    }
    if (!page) {
        auto texture = newPage();
        if (!texture) {
            return false;
        }
        pages_.push_back({std::move(texture)});
        page = &pages_.back();
    }
    x = page->shelfX + kGutter;
    y = page->shelfY + kGutter;
    page->shelfX += w;
    // The shelf can still grow with a taller picture, since nothing has been placed below it yet.
    page->shelfHeight = std::max(page->shelfHeight, h);
    return true;
}

std::shared_ptr<RootTexture> PictureAtlas::newPage() {
    SdlTexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                            kPageWidth, kPageHeight));
    if (!texture) {
        Log::warning("PictureAtlas", std::string("no atlas page: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // The caller may be in the middle of drawing to another target, so that one is put back
    // afterwards. A new target texture has undefined contents; clearing it is what makes the
    // gutters transparent.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, texture.get());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
    return std::make_shared<RootTexture>(std::move(texture), kPageWidth, kPageHeight, scale_,
                                         RendererLifetimes::of(renderer_));
}

// The picture's pixels as they are, transparency included, into its spot on the page.
bool PictureAtlas::copy(const Texture& picture, const RootTexture& page, int x, int y) const {
    // This cast relies on the type check made when the picture was added.
    const auto& root = static_cast<const RootTexture&>(picture);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, page.nativeTexture()) != 0) {
        return false;
    }
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(root.nativeTexture(), &blend);
    // Blending would multiply the colours by alpha on the way in, and again when the page is
    // drawn: red 255 at alpha 128 would be stored as about 128. The blend mode belongs to the
    // texture, which others may still draw, so it is restored after the copy.
    SDL_SetTextureBlendMode(root.nativeTexture(), SDL_BLENDMODE_NONE);
    const SDL_Rect spot{x, y, root.pixelWidth(), root.pixelHeight()};
    const bool copied = SDL_RenderCopy(renderer_, root.nativeTexture(), nullptr, &spot) == 0;
    SDL_SetTextureBlendMode(root.nativeTexture(), blend);
    SDL_SetRenderTarget(renderer_, previous);
    return copied;
}

}  // namespace engine
