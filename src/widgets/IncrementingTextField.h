#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/text/TextField.h"

// A text field that counts a number from one value to another, showing the prefix and the value
// with thousands commas at every step.
class IncrementingTextField : public engine::TextField {
public:
    // `bold` is accepted for the callers' sake; the bitmap faces carry their own weight.
    IncrementingTextField(int width, int height, std::string text, std::string fontName = "Verdana",
                          float fontSize = 12.0f, std::uint32_t color = 0x000000, bool bold = false);
    static std::shared_ptr<IncrementingTextField> create(int width, int height, std::string text,
                                                         std::string fontName = "Verdana",
                                                         float fontSize = 12.0f,
                                                         std::uint32_t color = 0x000000, bool bold = false) {
        return std::make_shared<IncrementingTextField>(width, height, std::move(text), std::move(fontName),
                                                       fontSize, color, bold);
    }

    // Sets currentValue to `from` and counts it to `to` over the duration, after the delay. The
    // text changes from the count's first step on; the last step shows `to` exactly. A new count
    // takes over from a running one.
    void increment(std::int64_t from, std::int64_t to, double duration, double delay = 0.0);

    // Stops the count; a field with a parent is removed and disposed.
    void destroy() override;

    // Whole credits can pass two thousand million, so the count runs in 64 bits.
    std::int64_t currentValue = 0;
    std::string prefix;

private:
    void showProgress(float progress);

    std::int64_t from_ = 0;
    std::int64_t to_ = 0;
    float progress_ = 0.0f;
};
