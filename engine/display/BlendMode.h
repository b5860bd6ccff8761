#pragma once

namespace engine {

// How a quad's colour meets what is already drawn: Normal covers it by the quad's alpha, Add
// brightens it (sparks, glows, water highlights).
enum class BlendMode { Normal, Add };

}  // namespace engine
