#pragma once

#include <string>

namespace engine {

// Who the running program is to the world around it. The engine has no name of its own: the
// program hands this in, and the window title, the user agent of every request, the environment
// variables read as settings and the folders of settings and kept data all come from it.
struct AppIdentity {
    std::string name;            // shown and sent: the window title and the HTTP user agent
    std::string folderName;      // its folder under the configuration and data homes
    std::string settingsPrefix;  // an environment variable named with it is a setting
};

}  // namespace engine
