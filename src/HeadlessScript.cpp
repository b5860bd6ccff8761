/*
 * Turns the text of a headless script into a list of steps, one for each line that is neither
 * blank nor a comment. parse splits a line into words, picks a branch by the verb and fills the
 * HeadlessStep fields that this kind uses; the helpers above it convert and check the words. A bad
 * line throws HeadlessScriptError with its source and line number, so a caller gets a whole script
 * or none. The field `file` serves several kinds: a screenshot's file, a dialog's name, a control
 * path, typed text or a key.
 */
#include "HeadlessScript.h"

#include "dialogs/DialogPreview.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

// The error text in parse spells out both bounds, so they have to change together.
constexpr double kSmallestPinch = 0.01;
constexpr double kLargestPinch = 100.0;

std::vector<std::string> words(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> result;
    std::string word;
    // Extraction skips runs of blanks and tabs, so no word is ever empty and a blank line gives an
    // empty list.
    while (stream >> word) {
        result.push_back(word);
    }
    return result;
}

double number(const std::string& word, const std::string& where) {
    std::size_t used = 0;
    double value = 0.0;
    try {
        value = std::stod(word, &used);
    } catch (const std::exception&) {
        // Since a word is never empty, 0 cannot equal its size, and the test below reports the
        // failure.
        used = 0;
    }
    // std::stod stops at the first character it cannot use: "12px" gives 12 with used = 2 of 4 and
    // is refused. It also accepts "inf" and "nan", which the finite test turns away.
    if (used != word.size() || !std::isfinite(value)) {
        throw HeadlessScriptError(where + ": '" + word + "' is not a number");
    }
    return value;
}

float coordinate(const std::string& word, const std::string& where) {
    const double value = number(word, where);
    // Checked before the cast, because converting a double beyond float's range is undefined; 1e39
    // is refused here.
    if (std::fabs(value) > std::numeric_limits<float>::max()) {
        throw HeadlessScriptError(where + ": '" + word + "' is too far off the stage");
    }
    return static_cast<float>(value);
}

int wholeNumber(const std::string& word, const std::string& where) {
    const double value = number(word, where);
    // The value is judged, not the spelling: "7.0" and "1e3" pass as 7 and 1000, while 7.5 fails.
    // The range test must come before the cast, which is undefined for values outside int.
    if (value != std::floor(value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        throw HeadlessScriptError(where + ": '" + word + "' is not a whole number");
    }
    return static_cast<int>(value);
}

std::int64_t wholeCredits(const std::string& word, const std::string& where) {
    const double value = number(word, where);
    // Beyond 2^53 a double no longer holds every whole number.
    if (value != std::floor(value) || value < 0 || value > 9007199254740992.0) {
        throw HeadlessScriptError(where + ": '" + word + "' is not a whole number of credits");
    }
    return static_cast<std::int64_t>(value);
}

// Everything after the verb and one blank, so that a typed name keeps its inner blanks.
std::string typedText(const std::string& line, const std::string& where) {
    // parse has already matched the first word, so the first "type" in the line is the verb, even
    // after leading blanks. Four letters and one blank make 5: "type Ann Lee" gives "Ann Lee". A
    // bare "type" has size 4 and is refused, while "type" with one blank after it gives an empty
    // text.
    const auto verbAt = line.find("type");
    const auto textAt = verbAt + 5;
    if (textAt > line.size()) {
        throw HeadlessScriptError(where + ": 'type' takes the text to type");
    }
    return line.substr(textAt);
}

HeadlessStep dialogStep(const std::vector<std::string>& parts, const std::string& where) {
    HeadlessStep step;
    step.kind = HeadlessStep::Kind::ShowDialog;
    const bool error = parts.size() > 1 && parts[1] == "error";
    // The count is tested first, so parts[1] is not read when the name is missing. "error" needs a
    // third word, its code, which travels in `state`; the other dialogs carry 0 there.
    if (parts.size() != (error ? 3u : 2u) || !DialogPreview::knows(parts[1])) {
        std::string known;
        for (const std::string_view name : DialogPreview::names()) {
            known += (known.empty() ? "" : ", ") + std::string(name) + (name == "error" ? " CODE" : "");
        }
        throw HeadlessScriptError(where + ": 'show-dialog' takes one of " + known);
    }
    step.file = parts[1];
    step.state = error ? wholeNumber(parts[2], where) : 0;
    return step;
}

bool isPlainName(const std::string& text, std::string_view extra) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [extra](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || extra.find(c) != std::string_view::npos;
    });
}

// The path is one plain name, so a script can reach the control routes and nothing beside them.
HeadlessStep controlStep(const std::vector<std::string>& parts, const std::string& where) {
    if (parts.size() < 2 || !isPlainName(parts[1], "-")) {
        throw HeadlessScriptError(where + ": 'control' takes a path of lower-case letters, digits and '-'");
    }
    HeadlessStep step;
    step.kind = HeadlessStep::Kind::Control;
    step.file = parts[1];
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const auto equals = parts[i].find('=');
        // The missing "=" is tested first, so substr then cuts at a real position. The first "="
        // splits the field: "a=b=c" gives the name "a" and the value "b=c", and "a=" gives an
        // empty value.
        if (equals == std::string::npos || !isPlainName(parts[i].substr(0, equals), "_")) {
            throw HeadlessScriptError(where + ": 'control' fields are NAME=VALUE, not '" + parts[i] + "'");
        }
        step.fields.emplace_back(parts[i].substr(0, equals), parts[i].substr(equals + 1));
    }
    return step;
}

}  // namespace

std::optional<TapTarget> TapTarget::named(std::string_view name) {
    static constexpr std::pair<std::string_view, Kind> kNames[] = {
        {"home", Kind::Home},
        {"objectives-close", Kind::ObjectivesClose},
        {"level-up-close", Kind::LevelUpClose},
        {"results-close", Kind::ResultsClose},
        {"retry", Kind::Retry},
        {"shell-start", Kind::ShellStart},
        {"wheel-spin", Kind::WheelSpin}};
    // Whole names go before the numbered prefixes, because "shell-start" also begins with "shell-"
    // and would otherwise be refused for having no number.
    for (const auto& [known, kind] : kNames) {
        if (name == known) {
            return TapTarget{.kind = kind};
        }
    }
    static constexpr std::pair<std::string_view, Kind> kNumbered[] = {
        {"chest-", Kind::Chest}, {"card-", Kind::Card}, {"shell-", Kind::Shell}};
    for (const auto& [prefix, kind] : kNumbered) {
        if (!name.starts_with(prefix)) {
            continue;
        }
        const std::string_view digits = name.substr(prefix.size());
        int piece = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), piece);
        // The whole rest must be a number from 1 up: "chest-3" gives 3, while "chest-", "chest-0",
        // "chest-3x" and a number too large for int give none. There is no upper limit on the
        // piece here, so whoever uses the target has to check that it exists.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || piece < 1) {
            return std::nullopt;
        }
        // `chest` carries the number for cards and shells as well; `kind` says which is meant.
        return TapTarget{.kind = kind, .chest = piece};
    }
    return std::nullopt;
}

HeadlessScript HeadlessScript::parse(std::string_view text, std::string_view source) {
    HeadlessScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        // Counted before blank lines and comments are skipped, so the number in an error matches
        // the line in the file.
        ++lineNumber;
        const std::vector<std::string> parts = words(line);
        // "#" starts a comment only as the first character of a line's first word. After a step it
        // counts as another argument, so "wait 1 # pause" is refused.
        if (parts.empty() || parts[0].front() == '#') {
            continue;
        }
        const std::string where = std::string(source) + ":" + std::to_string(lineNumber);
        const std::string& verb = parts[0];
        // The count leaves out the verb: "tap 10 20" has three parts and needs 2. A branch must
        // call this before it reads parts[1] and beyond, as nothing else guards those reads.
        auto expectArguments = [&](std::size_t count) {
            if (parts.size() != count + 1) {
                throw HeadlessScriptError(where + ": '" + verb + "' takes " + std::to_string(count) +
                                          " argument" + (count == 1 ? "" : "s"));
            }
        };
        HeadlessStep step;
        if (verb == "wait") {
            expectArguments(1);
            step.kind = HeadlessStep::Kind::Wait;
            step.seconds = number(parts[1], where);
            if (step.seconds < 0) {
                throw HeadlessScriptError(where + ": cannot wait a negative time");
            }
        } else if (verb == "tap") {
            expectArguments(2);
            step.kind = HeadlessStep::Kind::Tap;
            step.x1 = coordinate(parts[1], where);
            step.y1 = coordinate(parts[2], where);
        } else if (verb == "drag") {
            expectArguments(4);
            step.kind = HeadlessStep::Kind::Drag;
            step.x1 = coordinate(parts[1], where);
            step.y1 = coordinate(parts[2], where);
            step.x2 = coordinate(parts[3], where);
            step.y2 = coordinate(parts[4], where);
        } else if (verb == "pinch") {
            expectArguments(3);
            step.kind = HeadlessStep::Kind::Pinch;
            step.x1 = coordinate(parts[1], where);
            step.y1 = coordinate(parts[2], where);
            const double factor = number(parts[3], where);
            if (factor < kSmallestPinch || factor > kLargestPinch) {
                throw HeadlessScriptError(where + ": a pinch's factor lies from 0.01 to 100");
            }
            step.factor = static_cast<float>(factor);
        } else if (verb == "screenshot") {
            expectArguments(1);
            step.kind = HeadlessStep::Kind::Screenshot;
            step.file = parts[1];
        } else if (verb == "expect-state") {
            expectArguments(1);
            step.kind = HeadlessStep::Kind::ExpectState;
            step.state = wholeNumber(parts[1], where);
        } else if (verb == "show-dialog") {
            // The helper builds the whole step and checks its own argument count, which depends on
            // the dialog; controlStep does the same for its open list of fields.
            step = dialogStep(parts, where);
        } else if (verb == "tap-machine") {
            expectArguments(1);
            step.kind = HeadlessStep::Kind::TapMachine;
            step.machineId = wholeNumber(parts[1], where);
        } else if (verb == "tap-builder") {
            expectArguments(0);
            step.kind = HeadlessStep::Kind::TapBuilder;
        } else if (verb == "spin") {
            expectArguments(0);
            step.kind = HeadlessStep::Kind::Spin;
        } else if (verb == "tap-on") {
            expectArguments(1);
            const auto target = TapTarget::named(parts[1]);
            if (!target) {
                // This list is written by hand, so a name added to TapTarget::named has to be
                // added here as well.
                throw HeadlessScriptError(
                    where +
                    ": 'tap-on' knows home, objectives-close, level-up-close, "
                    "results-close, retry, shell-start, wheel-spin, chest-N, card-N and "
                    "shell-N, not '" +
                    parts[1] + "'");
            }
            step.kind = HeadlessStep::Kind::TapOn;
            step.target = *target;
        } else if (verb == "expect-balance") {
            expectArguments(1);
            step.kind = HeadlessStep::Kind::ExpectBalance;
            step.balance = wholeCredits(parts[1], where);
        } else if (verb == "log-balance") {
            expectArguments(0);
            step.kind = HeadlessStep::Kind::LogBalance;
        } else if (verb == "control") {
            step = controlStep(parts, where);
        } else if (verb == "type") {
            step.kind = HeadlessStep::Kind::Type;
            // Takes the raw line, because the split words have lost the blanks between them. There
            // is no fixed argument count, as the text may hold several words.
            step.file = typedText(line, where);
        } else if (verb == "key") {
            expectArguments(1);
            if (parts[1] != "enter" && parts[1] != "backspace") {
                throw HeadlessScriptError(where + ": 'key' takes enter or backspace");
            }
            step.kind = HeadlessStep::Kind::Key;
            step.file = parts[1];
        } else if (verb == "quit") {
            expectArguments(0);
            step.kind = HeadlessStep::Kind::Quit;
        } else {
            throw HeadlessScriptError(where + ": unknown step '" + verb + "'");
        }
        // Reached once the line has passed its checks. Parsing does not end at "quit", so the
        // lines after it are checked and stored too.
        script.steps_.push_back(std::move(step));
    }
    return script;
}

HeadlessScript HeadlessScript::fromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw HeadlessScriptError("cannot read the script " + path);
    }
    std::ostringstream text;
    // An empty file makes this insertion set the stream's fail bit, but the text is still an empty
    // string and parse returns a script without steps.
    text << in.rdbuf();
    // The path becomes the source, so errors read as the path, a colon and the line number.
    return parse(text.str(), path);
}
