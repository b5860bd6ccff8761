#pragma once

namespace engine {

enum class TouchPhase {
    Began,       // the finger came down
    Moved,       // it moved while down
    Stationary,  // it stays down while another touch changes
    Ended,       // it left the screen
};

}  // namespace engine
