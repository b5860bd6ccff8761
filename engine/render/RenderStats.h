#pragma once

namespace engine {

// What one frame cost the GPU: a draw call per change of texture, blending or clip.
struct RenderStats {
    int drawCalls = 0;
    int quads = 0;

    bool operator==(const RenderStats&) const = default;
};

}  // namespace engine
