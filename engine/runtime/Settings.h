#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/AppIdentity.h"

namespace engine {

// A settings file that cannot be read or parsed, or a flag without its value. The text names the
// file (and line and column where there is one) and is meant to be shown as it stands at start-up.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The keys, salts, ids and endpoints of the outside services, and the folders: named values read
// from a JSON settings file (an object of name → value), then environment variables named with
// the program's settings prefix (`<PREFIX><NAME>`), then command-line flags, each later source overriding the
// earlier ones. Names are upper snake case ("SENDING_SALT"). Environment and flag values arrive as text; the
// typed getters read text as well as JSON values ("8787" is an integer, "true"/"1"/"yes"/"on" a flag, "a,b" a
// list), and give the default for a missing name or a value of another type.
class Settings {
public:
    Settings() = default;

    // Throws SettingsError when `values` is not an object.
    static Settings fromJson(const nlohmann::json& values);
    // Parses `text`; `source` names it in errors ("settings.json:3:14: ...").
    static Settings fromJsonText(std::string_view text, std::string_view source);
    static Settings fromFile(const std::filesystem::path& file);

    // The start-up settings: `defaultFile` when it exists, then every `--settings FILE` in order
    // (these must exist), then the variables of `environment` that start with `environmentPrefix`
    // (an envp-style list ending in a null pointer; the process environment when null), then the
    // `--set NAME=VALUE` and `--storage DIR` flags in order. Other arguments are left alone for
    // their own readers.
    static Settings load(const std::vector<std::string>& arguments, const std::filesystem::path& defaultFile,
                         std::string_view environmentPrefix, const char* const* environment = nullptr);

    // $XDG_CONFIG_HOME/<folder>/settings.json, else ~/.config/<folder>/settings.json.
    static std::filesystem::path defaultFile(std::string_view folderName);

    // The part of the program's --help text that covers settings.
    static std::string helpText(const AppIdentity& identity);

    void set(const std::string& name, nlohmann::json value);
    // Every value of `other` overrides this one's.
    void merge(const Settings& other);
    // Reads the variables named `prefix` + NAME; an empty prefix reads none.
    void applyEnvironment(const char* const* environment, std::string_view prefix);

    bool has(std::string_view name) const;
    std::string text(std::string_view name, std::string_view fallback = {}) const;
    std::int64_t integer(std::string_view name, std::int64_t fallback = 0) const;
    double real(std::string_view name, double fallback = 0.0) const;
    bool flag(std::string_view name, bool fallback = false) const;
    // A JSON list of texts (numbers are turned into text), or a comma-separated text; empty when missing.
    std::vector<std::string> textList(std::string_view name) const;

    // Whether a setting holds a secret (a salt, key, signature, token, secret or password), by
    // the ending of its name: such values are hidden from every log line.
    static bool isSecretName(std::string_view name);
    // The texts of the secret settings that are set.
    std::vector<std::string> secretValues() const;

    // The names set here that are not in `known`, in order.
    std::vector<std::string> unknownNames(const std::vector<std::string>& known) const;
    // Logs one warning per unknown name; returns how many there were.
    std::size_t warnUnknown(const std::vector<std::string>& known) const;

    const std::map<std::string, nlohmann::json, std::less<>>& values() const { return values_; }

private:
    const nlohmann::json* find(std::string_view name) const;

    std::map<std::string, nlohmann::json, std::less<>> values_;
};

}  // namespace engine
