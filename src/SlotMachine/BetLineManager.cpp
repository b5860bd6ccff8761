/*
 * Builds one line sprite per entry of the position table and shows a run of lines, a single line
 * or none by fading them. Line numbers start at 1, so line n sits at index n - 1 of the list.
 */
#include "SlotMachine/BetLineManager.h"

#include <algorithm>

BetLineManager::BetLineManager(int lineAmount) {
    for (const auto& positions : kLinePositions) {
        lines_.push_back(BetLine::create(positions));
        addChild(lines_.back());
    }
    highlightAllLinesUpTo(lineAmount, kFirstShowSeconds);
}

void BetLineManager::highlightAllLinesUpTo(int maxLine, double duration) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // With maxLine 3, indexes 0 to 2 fade in and 3 to 8 fade out, so this call hides lines as
        // well.
        lines_[i]->fadeTo(static_cast<int>(i) + 1 <= maxLine, duration);
    }
}

void BetLineManager::unhighlightAllLines(double duration, double delay) {
    for (const auto& line : lines_) {
        line->fadeTo(false, duration, delay);
    }
}

void BetLineManager::highlightLine(bool visible, int lineNumber, double duration) {
    if (const auto line = lineWithLineNumber(lineNumber)) {
        line->fadeTo(visible, duration);
    }
}

std::shared_ptr<BetLine> BetLineManager::lineWithLineNumber(int lineNumber) const {
    if (lineNumber < 1 || lineNumber > static_cast<int>(lines_.size())) {
        return nullptr;
    }
    return lines_[static_cast<std::size_t>(lineNumber - 1)];
}

std::shared_ptr<BetLine> BetLineManager::lineWithPositions(const std::vector<int>& positions) const {
    // The whole sequence must match in order: {8, 5, 2} does not find {2, 5, 8}.
    const auto found = std::ranges::find_if(
        lines_, [&](const auto& line) { return std::ranges::equal(line->positions(), positions); });
    return found == lines_.end() ? nullptr : *found;
}

void BetLineManager::destroy() {
    engine::Sprite::destroy();
    lines_.clear();
}
