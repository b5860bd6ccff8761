#include <cstdio>
#include <cstring>

#include "engine/runtime/Log.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("usage: vantorra [--help]");
            return 0;
        }
    }
    engine::Log::debug("Vantorra", "starting");
    return 0;
}
