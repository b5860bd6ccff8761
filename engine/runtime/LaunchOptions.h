#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// The command-line flags of the runtime itself; the game reads its own from `unclaimed`.
struct LaunchOptions {
    bool help = false;
    bool headless = false;
    std::optional<std::string> screenshotPath;
    // Seconds to run before the screenshot is taken and the program ends (virtual when headless).
    std::optional<double> afterSeconds;
    std::optional<int> windowWidth;
    std::optional<int> windowHeight;
    std::vector<std::string> unclaimed;

    // The lines `--help` prints for these flags.
    static const char* usage();
};

class LaunchOptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads `--headless`, `--screenshot FILE`, `--after SECONDS`, `--window WxH`, `--help` (also as
// `--flag=value`). Throws LaunchOptionsError for a missing or malformed value.
LaunchOptions parseLaunchOptions(const std::vector<std::string>& arguments);

}  // namespace engine
