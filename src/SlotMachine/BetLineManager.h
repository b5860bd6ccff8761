#pragma once

#include <array>
#include <memory>
#include <vector>

#include "SlotMachine/BetLine.h"
#include "engine/display/Sprite.h"

// The nine fixed pay lines over the reel window, which show the played lines and the winning
// ones. Its origin is the reel window's: the left edge on the middle row's centre line. The play
// state owns it and moves it between its own line layer and the reel window's.
class BetLineManager : public engine::Sprite {
public:
    static constexpr int kLineCount = 9;
    static constexpr double kFirstShowSeconds = 0.2;
    // Line k (from 1) pays on these grid positions, reel 1 first.
    static constexpr std::array<BetLine::Positions, kLineCount> kLinePositions = {{
        {2, 5, 8},
        {1, 4, 7},
        {3, 6, 9},
        {1, 5, 9},
        {3, 5, 7},
        {1, 5, 7},
        {3, 5, 9},
        {2, 5, 7},
        {2, 5, 9},
    }};

    // Shows lines 1 to lineAmount, fading in.
    explicit BetLineManager(int lineAmount);
    static std::shared_ptr<BetLineManager> create(int lineAmount) {
        return std::make_shared<BetLineManager>(lineAmount);
    }

    const std::vector<std::shared_ptr<BetLine>>& lines() const { return lines_; }

    void highlightAllLinesUpTo(int maxLine, double duration);
    void unhighlightAllLines(double duration, double delay = 0);
    // Nothing for a number outside 1 to 9.
    void highlightLine(bool visible, int lineNumber, double duration);
    std::shared_ptr<BetLine> lineWithLineNumber(int lineNumber) const;
    std::shared_ptr<BetLine> lineWithPositions(const std::vector<int>& positions) const;

    void destroy() override;

private:
    std::vector<std::shared_ptr<BetLine>> lines_;
};
