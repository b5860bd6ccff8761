#pragma once

#include <array>
#include <memory>

#include "engine/display/Sprite.h"

// One of the nine pay lines: its three grid positions (reel 1 first) and its picture from the
// open machine's atlas, starting at the reel window's left edge on the middle row's centre line.
// Hidden it has opacity 0, shown 1; the pay-line set fades it between the two.
class BetLine : public engine::Sprite {
public:
    using Positions = std::array<int, 3>;

    explicit BetLine(const Positions& positions);
    static std::shared_ptr<BetLine> create(const Positions& positions) {
        return std::make_shared<BetLine>(positions);
    }

    const Positions& positions() const { return positions_; }
    // "bet_line_" and the three positions' digits.
    static std::string pictureName(const Positions& positions);

    // Ends the running fade first, so the last request wins.
    void fadeTo(bool shown, double duration, double delay = 0);
    void destroy() override;

private:
    Positions positions_;
};
