// The floor of the start-up benchmark (bench/startup-to-lobby.sh): decode every PNG of a packaged
// picture set with SDL_image, one after the other on one thread, and leave. No window, no sound,
// no upload: what the game cannot avoid doing before its lobby shows.
// Usage: hd-set-decode-floor FOLDER
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::filesystem::path> pngsBelow(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "SDL_image cannot decode PNG: %s\n", IMG_GetError());
        return 1;
    }
    const auto files = pngsBelow(argv[1]);
    long pixels = 0;
    for (const auto& file : files) {
        SDL_Surface* surface = IMG_Load(file.c_str());
        if (surface == nullptr) {
            std::fprintf(stderr, "cannot decode %s: %s\n", file.c_str(), IMG_GetError());
            IMG_Quit();
            return 1;
        }
        pixels += static_cast<long>(surface->w) * surface->h;
        SDL_FreeSurface(surface);
    }
    IMG_Quit();
    std::printf("%zu pictures, %ld pixels\n", files.size(), pixels);
    return files.empty() ? 1 : 0;
}
