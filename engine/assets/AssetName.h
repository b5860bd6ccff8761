#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The name an asset goes by, taken from its address or file name: every "%20" becomes a blank,
// and the name is the run of letters, digits, underscores, blanks and hyphens that starts the
// last path component (after the last '/' or '\', a query left out). So ".../7/spritesheet-hd.png?v=12" is
// "spritesheet-hd" and ".../big%20win.mp3" is "big win". Nullopt when there is no such run.
std::optional<std::string> assetNameFrom(std::string_view address);

// The lower-cased text after the last '.' of the address's last path component, with any query
// or fragment left out ("png" for ".../a.PNG?v=3"); empty when the component has no dot.
std::string assetExtension(std::string_view address);

}  // namespace engine
