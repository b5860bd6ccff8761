// A small engine demo that stands in for the game shell: it opens the window (or draws headless),
// runs the frame loop and can leave a screenshot behind.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/LaunchOptions.h"
#include "engine/runtime/Log.h"

int main(int argc, char** argv) {
    try {
        const engine::LaunchOptions launch =
            engine::parseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (launch.help) {
            std::printf("usage: vantorra [options]\n%s", engine::LaunchOptions::usage());
            return 0;
        }
        engine::ApplicationOptions options;
        options.headless = launch.headless;
        options.windowWidth = launch.windowWidth.value_or(options.windowWidth);
        options.windowHeight = launch.windowHeight.value_or(options.windowHeight);
        engine::Application app(options);
        engine::Log::debug("Vantorra", "stage " + std::to_string(app.metrics().designWidth) + " x 320");

        if (launch.afterSeconds) {
            app.runFor(*launch.afterSeconds);
        } else if (!launch.screenshotPath) {
            app.run();
        }
        if (launch.screenshotPath) {
            app.captureFrame().savePng(*launch.screenshotPath);
            engine::Log::debug("Vantorra", "screenshot written to " + *launch.screenshotPath);
        }
        return 0;
    } catch (const engine::LaunchOptionsError& error) {
        std::fprintf(stderr, "vantorra: %s\nusage: vantorra [options]\n%s", error.what(),
                     engine::LaunchOptions::usage());
        return 2;
    } catch (const std::exception& error) {
        engine::Log::error("Vantorra", error.what());
        return 1;
    }
}
