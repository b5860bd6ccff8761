/*
 * Walks the arguments once, from left to right, and fills a LaunchOptions. A flag that needs a
 * value takes it from after its `=` or from the next argument, and window sides and seconds are
 * then checked as numbers. Arguments it does not know are passed on in order, while a bad value
 * ends the parse with an exception. When a flag is repeated, the later value wins.
 */
#include "engine/runtime/LaunchOptions.h"

#include <cmath>

#include "engine/runtime/NumberText.h"

namespace engine {
namespace {

constexpr int kLargestWindowSide = 16384;

int parseWindowSide(const std::string& text, const std::string& whole) {
    const auto value = parseNumberText(text);
    // Comparing with the floor refuses fractions such as 960.5, and NaN as well, since it equals
    // nothing. The range check also guarantees that the cast to int below fits.
    if (!value || *value != std::floor(*value) || *value < 1 || *value > kLargestWindowSide) {
        throw LaunchOptionsError("--window wants WIDTHxHEIGHT in pixels, like 960x540, not \"" + whole +
                                 "\"");
    }
    return static_cast<int>(*value);
}

}  // namespace

const char* LaunchOptions::usage() {
    return "  --headless           draw off-screen without a display; time runs as fast as it can\n"
           "  --screenshot FILE    write the frame as PNG when --after has passed (or at once)\n"
           "  --after SECONDS      run this long, then take the screenshot and quit\n"
           "  --window WxH         window (or off-screen) size in pixels, default 960x540\n"
           "  --help               print this and quit\n";
}

LaunchOptions parseLaunchOptions(const std::vector<std::string>& arguments) {
    LaunchOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string flag = arguments[i];
        std::optional<std::string> inlineValue;
        // Splits at the first `=` only, so a value may contain more of them:
        // `--screenshot=a=b.png` becomes the flag `--screenshot` and the value `a=b.png`.
        // Arguments without the leading dashes stay whole.
        if (const auto equals = flag.find('='); flag.starts_with("--") && equals != std::string::npos) {
            inlineValue = flag.substr(equals + 1);
            flag.resize(equals);
        }
        // Call this at most once per flag: without an inline value it advances the loop's own `i`,
        // so that the argument it takes is not read again as a flag.
        const auto value = [&]() -> std::string {
            if (inlineValue) {
                return *inlineValue;
            }
            if (i + 1 >= arguments.size()) {
                throw LaunchOptionsError(flag + " needs a value");
            }
            return arguments[++i];
        };

        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this, so a malformed value later on the line still throws.
            options.help = true;
        } else if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--screenshot") {
            options.screenshotPath = value();
            // Reached by `--screenshot=` or an empty argument, both of which count as a value
            // being present.
            if (options.screenshotPath->empty()) {
                throw LaunchOptionsError("--screenshot needs a file name");
            }
        } else if (flag == "--after") {
            const std::string text = value();
            const auto seconds = parseNumberText(text);
            if (!seconds || *seconds < 0.0) {
                throw LaunchOptionsError("--after wants a number of seconds, not \"" + text + "\"");
            }
            options.afterSeconds = *seconds;
        } else if (flag == "--window") {
            const std::string text = value();
            // Only a lower-case x separates the sides, so `960X540` is refused. Each half is then
            // checked alone, but the error quotes the whole text.
            const auto x = text.find('x');
            if (x == std::string::npos) {
                throw LaunchOptionsError("--window wants WIDTHxHEIGHT in pixels, like 960x540, not \"" +
                                         text + "\"");
            }
            options.windowWidth = parseWindowSide(text.substr(0, x), text);
            options.windowHeight = parseWindowSide(text.substr(x + 1), text);
        } else {
            // Stores the original argument, because `flag` may have lost its value: `--level=3` is
            // passed on intact.
            options.unclaimed.push_back(arguments[i]);
        }
    }
    return options;
}

}  // namespace engine
