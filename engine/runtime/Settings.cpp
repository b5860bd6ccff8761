/*
 * Gathers named values from JSON files, environment variables and flags into one map, where a
 * later write to a name replaces the earlier one; load() gets its precedence purely from the order
 * in which it applies the sources. File text is checked by a parse that only looks for the first
 * error, so that the message can give a line and column, and is then parsed again for its values.
 * Values keep the type they arrived with, and the typed getters convert on each read, logging a
 * warning and giving the fallback when they cannot. Bad input at load time throws SettingsError
 * instead.
 */
#include "engine/runtime/Settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/runtime/Log.h"

extern char** environ;

namespace engine {
namespace {

// The whole settings file. Read here rather than through storage/: the runtime is the ground the
// other parts of the engine stand on, storage among them.
std::string fileText(const std::filesystem::path& file) {
    // Checked first because on POSIX systems a folder can often be opened like a file, and the
    // trouble would show only at the read. The error_code overload keeps a failed check from
    // throwing; the open below then reports the problem.
    if (std::error_code unknown; std::filesystem::is_directory(file, unknown)) {
        throw SettingsError("settings file " + file.string() + " is a folder");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // Copied at once, since building the message may itself change errno.
        const int error = errno;
        throw SettingsError("settings file cannot open " + file.string() + ": " + std::strerror(error));
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        throw SettingsError("settings file cannot read " + file.string());
    }
    return text.str();
}

std::string lowered(std::string_view text) {
    std::string result(text);
    // tolower is undefined for negative values other than EOF, hence the unsigned char for bytes
    // above 127.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// "line:column" of the byte at `offset` (1-based, as editors count).
std::string positionOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// Where and why a settings text fails to parse. The reason is the library's without its prefix,
// its position and the text it last read: that may be part of a secret's value.
struct ParseFailure {
    std::size_t offset = 0;
    std::string reason;
};

std::string reasonOf(const nlohmann::json::exception& error) {
    // The library's text for an overflow quotes the number itself, which could be a secret, so a
    // fixed text stands in for it.
    if (dynamic_cast<const nlohmann::json::out_of_range*>(&error) != nullptr) {
        return "number out of range";
    }
    std::string what = error.what();
    const auto column = what.find("column ");
    if (const auto colon = what.find(": ", column == std::string::npos ? 0 : column);
        colon != std::string::npos) {
        what = what.substr(colon + 2);
    }
    return what.substr(0, what.find("; last read"));
}

// Takes every value and stops at the first error, keeping its place: the library's own parse
// error carries a position, its number overflow does not.
struct FailureFinder : nlohmann::json::json_sax_t {
    // Stays empty when the whole text parses.
    std::optional<ParseFailure> failure;

    // In each of these callbacks true tells the parser to go on; the values themselves are
    // dropped.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::json::exception& error) override {
        // A parse error points past the byte it stopped at, a number overflow past the number.
        const bool overflow = dynamic_cast<const nlohmann::json::out_of_range*>(&error) != nullptr;
        // For "[1e999]" the position is 6 and the token is 5 bytes long, so the offset becomes 1,
        // where the number starts.
        const std::size_t back = overflow ? lastToken.size() : 1;
        failure = ParseFailure{position >= back ? position - back : 0, reasonOf(error)};
        return false;
    }
};

std::optional<ParseFailure> failureIn(std::string_view text) {
    // The result of sax_parse is not needed, as the finder records the failure. The parse is
    // strict by default, so text left over after the first value fails too.
    FailureFinder finder;
    nlohmann::json::sax_parse(text.begin(), text.end(), &finder);
    return finder.failure;
}

// Splits "--name=value" or takes the next argument as the value of "--name".
std::optional<std::string> flagValue(const std::vector<std::string>& arguments, std::size_t& index,
                                     std::string_view flag) {
    const std::string& argument = arguments[index];
    if (argument == flag) {
        if (index + 1 >= arguments.size()) {
            throw SettingsError("the flag " + std::string(flag) + " needs a value");
        }
        // Moves the caller's loop index onto the value, so that the loop's own step then passes it
        // and the value is not read as a flag.
        return arguments[++index];
    }
    // The check for '=' right after the name keeps "--settings" from matching "--set". "--set=A=1"
    // gives "A=1", and "--set=" gives an empty text, which still counts as found.
    if (argument.size() > flag.size() && argument.starts_with(flag) && argument[flag.size()] == '=') {
        return argument.substr(flag.size() + 1);
    }
    return std::nullopt;
}

}  // namespace

Settings Settings::fromJson(const nlohmann::json& values) {
    if (!values.is_object()) {
        throw SettingsError("settings must be a JSON object of name to value");
    }
    Settings settings;
    for (const auto& [name, value] : values.items()) {
        // Values are stored as they are, nulls included; the typed getters treat a null like a
        // missing name.
        settings.set(name, value);
    }
    return settings;
}

Settings Settings::fromJsonText(std::string_view text, std::string_view source) {
    if (const auto failure = failureIn(text)) {
        throw SettingsError(std::string(source) + ":" + positionOf(text, failure->offset) + ": " +
                            failure->reason);
    }
    // The text is known to parse by now, so this pass only builds the values.
    const auto values = nlohmann::json::parse(text.begin(), text.end());
    // fromJson() makes the same check, but its message could not name the source.
    if (!values.is_object()) {
        throw SettingsError(std::string(source) + ":1:1: settings must be a JSON object of name to value");
    }
    return fromJson(values);
}

Settings Settings::fromFile(const std::filesystem::path& file) {
    return fromJsonText(fileText(file), file.string());
}

Settings Settings::load(const std::vector<std::string>& arguments, const std::filesystem::path& defaultFile,
                        std::string_view environmentPrefix, const char* const* environment) {
    Settings settings;
    // The path is empty when defaultFile() found no home folder. With the error_code overload, a
    // path that cannot be examined counts as absent instead of throwing.
    if (std::error_code absent; !defaultFile.empty() && std::filesystem::exists(defaultFile, absent)) {
        settings.merge(fromFile(defaultFile));
    }
    // A pass of its own, because files must be applied before the environment and the other flags
    // after it, wherever they stand among the arguments.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (const auto file = flagValue(arguments, i, "--settings")) {
            settings.merge(fromFile(*file));
        }
    }
    settings.applyEnvironment(environment != nullptr ? environment : environ, environmentPrefix);
    // --set and --storage are applied in one pass, so the last one to name STORAGE_FOLDER wins.
    // The --settings branch calls flagValue() only to step over the file name.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (const auto assignment = flagValue(arguments, i, "--set")) {
            // Split at the first '=', so the value may contain more: "A=b=c" sets A to "b=c", and
            // "A=" sets it to an empty text. Only an empty name is refused.
            const auto equals = assignment->find('=');
            if (equals == std::string::npos || equals == 0) {
                throw SettingsError("the flag --set needs NAME=VALUE, not \"" + *assignment + "\"");
            }
            settings.set(assignment->substr(0, equals), assignment->substr(equals + 1));
        } else if (const auto folder = flagValue(arguments, i, "--storage")) {
            settings.set("STORAGE_FOLDER", *folder);
        } else if (flagValue(arguments, i, "--settings")) {
            // Read above, before the environment.
        }
    }
    return settings;
}

std::filesystem::path Settings::defaultFile(std::string_view folderName) {
    // Only an absolute path counts, so an empty or relative variable falls through to HOME, and
    // with no usable HOME the result is an empty path, which load() takes as no file.
    if (const char* configHome = std::getenv("XDG_CONFIG_HOME");
        configHome != nullptr && *configHome == '/') {
        return std::filesystem::path(configHome) / folderName / "settings.json";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return std::filesystem::path(home) / ".config" / folderName / "settings.json";
    }
    return {};
}

std::string Settings::helpText(const AppIdentity& identity) {
    const std::string& prefix = identity.settingsPrefix;
    // Padded below to the 23 columns of the fixed lines: the prefix "APP_" gives 14 characters and
    // so 9 blanks. A longer one still gets a single blank.
    const std::string variable = prefix + "NAME=VALUE";
    return "Settings (later sources override earlier ones):\n"
           "  " +
           defaultFile(identity.folderName).string() +
           "   read first when it exists\n"
           "  --settings FILE        a JSON object of NAME to value; may be given more than once\n"
           "  " +
           variable + std::string(variable.size() < 23 ? 23 - variable.size() : 1, ' ') +
           "environment variables, e.g. " + prefix +
           "STORAGE_FOLDER=DIR\n"
           "  --set NAME=VALUE       one setting, e.g. --set DEVSERVER_PORT=8787\n"
           "  --storage DIR          the storage folder (same as --set STORAGE_FOLDER=DIR)\n";
}

void Settings::set(const std::string& name, nlohmann::json value) {
    values_[name] = std::move(value);
}

void Settings::merge(const Settings& other) {
    for (const auto& [name, value] : other.values_) {
        // A null in `other` overrides as well, which puts the name back to the getters' fallback.
        values_[name] = value;
    }
}

void Settings::applyEnvironment(const char* const* environment, std::string_view prefix) {
    if (environment == nullptr) {
        return;
    }
    for (; *environment != nullptr; ++environment) {
        const std::string_view entry = *environment;
        const auto equals = entry.find('=');
        // With the prefix "APP_", "APP_LOG=a=b" sets LOG to "a=b", while "APP_=x" is skipped
        // because no name is left.
        if (prefix.empty() || !entry.starts_with(prefix) || equals == std::string_view::npos ||
            equals == prefix.size()) {
            continue;
        }
        const std::string name(entry.substr(prefix.size(), equals - prefix.size()));
        set(name, std::string(entry.substr(equals + 1)));
    }
}

const nlohmann::json* Settings::find(std::string_view name) const {
    // The map's std::less<> comparator allows the lookup by string_view without building a string.
    // The pointer returned leads into `values_`, so it must not outlive the entry.
    const auto found = values_.find(name);
    return found == values_.end() ? nullptr : &found->second;
}

bool Settings::has(std::string_view name) const {
    // True for a name set to null too, although the typed getters give their fallback for it.
    return find(name) != nullptr;
}

namespace {

void warnType(std::string_view name, std::string_view wanted) {
    // Names the setting but not its value, which might be a secret.
    Log::warning("Settings", "the setting " + std::string(name) + " is not " + std::string(wanted) +
                                 "; using its default");
}

}  // namespace

std::string Settings::text(std::string_view name, std::string_view fallback) const {
    const auto* value = find(name);
    if (value == nullptr || value->is_null()) {
        return std::string(fallback);
    }
    if (value->is_string()) {
        return value->get<std::string>();
    }
    if (value->is_number() || value->is_boolean()) {
        // dump() writes the JSON form, so 8787 becomes "8787" and true becomes "true". Lists and
        // objects fall through to the warning.
        return value->dump();
    }
    warnType(name, "a text");
    return std::string(fallback);
}

std::int64_t Settings::integer(std::string_view name, std::int64_t fallback) const {
    const auto* value = find(name);
    if (value == nullptr || value->is_null()) {
        return fallback;
    }
    // Holds for signed and unsigned whole numbers, but not for 3.0, which JSON reads as a float
    // and which therefore ends in the warning.
    if (value->is_number_integer()) {
        return value->get<std::int64_t>();
    }
    if (value->is_string()) {
        const std::string_view text = trimmed(value->get_ref<const std::string&>());
        std::int64_t result = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
        // The whole trimmed text must be the number: " 42 " gives 42, while "12px", "3.5" and a
        // number too large for 64 bits give the fallback.
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
            return result;
        }
    }
    warnType(name, "an integer");
    return fallback;
}

double Settings::real(std::string_view name, double fallback) const {
    const auto* value = find(name);
    if (value == nullptr || value->is_null()) {
        return fallback;
    }
    if (value->is_number()) {
        return value->get<double>();
    }
    if (value->is_string()) {
        // A copy, because strtod needs a terminating null, which a trimmed view into the value
        // does not guarantee.
        const std::string text(trimmed(value->get_ref<const std::string&>()));
        char* end = nullptr;
        const double result = std::strtod(text.c_str(), &end);
        // strtod also reads "inf" and "nan" and turns "1e999" into infinity; isfinite refuses all
        // three.
        if (!text.empty() && end == text.c_str() + text.size() && std::isfinite(result)) {
            return result;
        }
    }
    warnType(name, "a number");
    return fallback;
}

bool Settings::flag(std::string_view name, bool fallback) const {
    const auto* value = find(name);
    if (value == nullptr || value->is_null()) {
        return fallback;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_number_integer()) {
        return value->get<std::int64_t>() != 0;
    }
    if (value->is_string()) {
        // Blanks and case do not matter, so " Yes " is true. Text is matched by word, not by
        // value: the number 2 is true above, but the text "2" gives a warning and the fallback.
        const std::string text = lowered(trimmed(value->get_ref<const std::string&>()));
        if (text == "1" || text == "true" || text == "yes" || text == "on") {
            return true;
        }
        if (text == "0" || text == "false" || text == "no" || text == "off") {
            return false;
        }
    }
    warnType(name, "a flag");
    return fallback;
}

std::vector<std::string> Settings::textList(std::string_view name) const {
    const auto* value = find(name);
    std::vector<std::string> list;
    if (value == nullptr || value->is_null()) {
        return list;
    }
    if (value->is_array()) {
        for (const auto& item : *value) {
            if (item.is_string()) {
                list.push_back(item.get<std::string>());
            } else if (item.is_number()) {
                list.push_back(item.dump());
            } else {
                // One unsuitable item discards the whole list, including the items already
                // collected, rather than returning part of it.
                warnType(name, "a list of texts");
                return {};
            }
        }
        return list;
    }
    if (value->is_string()) {
        const std::string_view text = value->get_ref<const std::string&>();
        std::size_t start = 0;
        // In "a,,b" the items start at 0, 2 and 3: "a", an empty one that is skipped, and "b".
        // With no comma left, `comma` is the size, 4, so `start` becomes 5 and the loop ends. An
        // empty text gives an empty list without a warning.
        while (start <= text.size()) {
            const auto comma = std::min(text.find(',', start), text.size());
            if (const auto item = trimmed(text.substr(start, comma - start)); !item.empty()) {
                list.emplace_back(item);
            }
            start = comma + 1;
        }
        return list;
    }
    warnType(name, "a list of texts");
    return list;
}

bool Settings::isSecretName(std::string_view name) {
    // The endings are case-sensitive and include the underscore, so SENDING_SALT matches and a
    // bare SALT does not. A new kind of secret needs its ending added here to be listed by
    // secretValues().
    static constexpr std::string_view kSecretEndings[] = {"_SALT",   "_KEY",   "_SIGNATURE",
                                                          "_SECRET", "_TOKEN", "_PASSWORD"};
    return std::any_of(std::begin(kSecretEndings), std::end(kSecretEndings),
                       [name](std::string_view ending) { return name.ends_with(ending); });
}

std::vector<std::string> Settings::secretValues() const {
    std::vector<std::string> secrets;
    for (const auto& [name, value] : values_) {
        if (isSecretName(name) && (value.is_string() || value.is_number())) {
            // Numbers are listed in their JSON form, so that a numeric secret can be found as text
            // in a line.
            secrets.push_back(value.is_string() ? value.get<std::string>() : value.dump());
        }
    }
    return secrets;
}

std::vector<std::string> Settings::unknownNames(const std::vector<std::string>& known) const {
    std::vector<std::string> unknown;
    // The map is sorted by name, so the result, and with it the order of the warnings in
    // warnUnknown(), is alphabetical and not the order of setting.
    for (const auto& [name, value] : values_) {
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            unknown.push_back(name);
        }
    }
    return unknown;
}

std::size_t Settings::warnUnknown(const std::vector<std::string>& known) const {
    const auto unknown = unknownNames(known);
    for (const auto& name : unknown) {
        Log::warning("Settings", "unknown setting " + name + " is ignored");
    }
    return unknown.size();
}

}  // namespace engine
