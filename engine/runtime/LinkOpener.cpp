/*
 * Checks a link, then either hands it to SDL or only records it, depending on the mode. Both modes
 * apply the same check, and a link joins the record only once it has been accepted or opened.
 */
#include "engine/runtime/LinkOpener.h"

#include <SDL.h>

#include <algorithm>

#include "engine/runtime/Log.h"

namespace engine {

namespace {

constexpr std::string_view kLogPrefix = "LinkOpener";
constexpr std::string_view kScheme = "https://";

bool isPlainCharacter(char c) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the test; the cast lets
    // them through.
    const auto code = static_cast<unsigned char>(c);
    return code > 0x20 && code != 0x7F;
}

}  // namespace

bool LinkOpener::isOpenable(std::string_view url) {
    if (!url.starts_with(kScheme) || !std::ranges::all_of(url, isPlainCharacter)) {
        return false;
    }
    const std::string_view rest = url.substr(kScheme.size());
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, hostEnd);
    return !host.empty() && host.front() != '.' && host.find('@') == std::string_view::npos;
}

bool LinkOpener::open(const std::string& url) {
    if (!isOpenable(url)) {
        Log::error(kLogPrefix, "refused to open a link that is not a plain https link");
        return false;
    }
    if (mode_ == Mode::Record) {
        opened_.push_back(url);
        Log::debug(kLogPrefix, "recorded the link " + url);
        return true;
    }
    // A failure returns before the link is recorded, so `opened()` leaves it out.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::error(kLogPrefix, std::string("the system could not open the link: ") + SDL_GetError());
        return false;
    }
    opened_.push_back(url);
    Log::debug(kLogPrefix, "opened the link " + url);
    return true;
}

}  // namespace engine
