/*
 * Keeps one process-wide map from renderer address to a weak token, with each access under the
 * same mutex. The map does not keep an anchor alive, so a token taken earlier through `of` expires
 * when the renderer's owner lets its anchor go.
 */
#include "engine/render/RendererLifetimes.h"

#include <map>
#include <mutex>

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<SDL_Renderer*, OwnerToken> renderers;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void RendererLifetimes::add(SDL_Renderer* renderer, const std::shared_ptr<const void>& anchor) {
    const std::lock_guard lock(registry().mutex);
    // Assignment replaces an entry already there, so a renderer created at a reused address gets
    // its own token.
    registry().renderers[renderer] = anchor;
}

void RendererLifetimes::remove(SDL_Renderer* renderer) {
    const std::lock_guard lock(registry().mutex);
    registry().renderers.erase(renderer);
}

OwnerToken RendererLifetimes::of(SDL_Renderer* renderer) {
    const std::lock_guard lock(registry().mutex);
    const auto found = registry().renderers.find(renderer);
    return found == registry().renderers.end() ? OwnerToken{} : found->second;
}

}  // namespace engine
