// assetgen --assets DIR --app DIR --generated DIR [--machines FILE --content DIR] [--contact-sheets DIR]
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "Generator.h"
#include "WorkerPool.h"

// Reads the command line into the options, checks them, then builds and runs the generator. Exits
// with 2 for a bad command line, 1 when generation throws and 0 on success, so a calling script
// can tell them apart.
int main(int argc, char** argv) {
    assetgen::GeneratorOptions options;
    // Arguments are taken as flag and value pairs: with argc 5, i is 1 and then 3. A repeated flag
    // keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--assets") {
            options.assets = value;
        } else if (flag == "--app") {
            options.app = value;
        } else if (flag == "--generated") {
            options.generated = value;
        } else if (flag == "--machines") {
            options.machines = value;
        } else if (flag == "--content") {
            options.content = value;
        } else if (flag == "--contact-sheets") {
            options.contactSheets = value;
        } else {
            std::fprintf(stderr, "assetgen: unknown flag %s\n", flag.c_str());
            return 2;
        }
    }
    // The content directory is required only when a machines file is given; contact sheets are
    // optional.
    if (options.assets.empty() || options.app.empty() || options.generated.empty() ||
        (options.machines && options.content.empty())) {
        std::fprintf(stderr,
                     "usage: assetgen --assets DIR --app DIR --generated DIR [--machines FILE --content DIR]"
                     " [--contact-sheets DIR]\n");
        return 2;
    }
    // Construction sits inside the try too, so its exceptions also end in a message and exit code
    // 1.
    try {
        assetgen::Generator generator(options);
        generator.setWorkers(assetgen::defaultWorkerCount());
        generator.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
