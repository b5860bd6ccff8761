#pragma once

#include <memory>

#include "engine/display/DisplayObjectContainer.h"

namespace engine {

// The everyday container: a layer, a widget, a dialog's content.
class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;
    static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }
};

}  // namespace engine
