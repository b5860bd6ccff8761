#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens a web page outside the program: the system's browser on the desktop (SDL's URL opener),
// or, in tests and headless runs, nothing but a record of the link and a log line. It opens only
// https links with a host and without blanks or control characters; anything else is refused with
// a log line, so a link put together from a bad setting never reaches the system. The program
// owns one for the whole run.
class LinkOpener {
public:
    enum class Mode { System, Record };

    explicit LinkOpener(Mode mode) : mode_(mode) {}

    // True when the link went to the browser (or into the record).
    bool open(const std::string& url);
    // The links opened so far, in order.
    const std::vector<std::string>& opened() const { return opened_; }
    Mode mode() const { return mode_; }

    static bool isOpenable(std::string_view url);

private:
    Mode mode_;
    std::vector<std::string> opened_;
};

}  // namespace engine
