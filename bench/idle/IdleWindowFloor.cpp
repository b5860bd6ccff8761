// The floor of an idle window: a window with a renderer that shows one frame, then wakes at
// 60 Hz (or for input) and does nothing else, as a game loop with a fixed logic step must at
// least. Prints the share of a core it used over the seconds asked for.
// Usage: idle-window-floor [SECONDS]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "idle-window-floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 540, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "idle-window-floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);

    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::microseconds(16667);
    const auto start = Clock::now();
    const double startProcessor = processorSeconds();
    auto next = start + step;
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
        if (wait > 0) {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
        }
        if (Clock::now() >= next) {
            next += step;
        }
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.3f\n", 100.0 * (processorSeconds() - startProcessor) / elapsed);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
