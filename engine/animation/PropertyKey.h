#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Names an animated property of an object so that a new tween of it can take it over from an
// older one. Keys compare by a hash of their name, fixed at compile time.
class PropertyKey {
public:
    constexpr explicit PropertyKey(std::string_view name) : id_(hash(name)) {}

    constexpr std::uint64_t id() const { return id_; }
    constexpr bool operator==(const PropertyKey&) const = default;

private:
    static constexpr std::uint64_t hash(std::string_view name) {
        std::uint64_t value = 14695981039346656037ull;
        for (const char c : name) {
            value = (value ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        return value;
    }

    std::uint64_t id_;
};

// The properties the typed tween builder animates.
namespace Property {
inline constexpr PropertyKey x{"x"};
inline constexpr PropertyKey y{"y"};
inline constexpr PropertyKey scaleX{"scaleX"};
inline constexpr PropertyKey scaleY{"scaleY"};
inline constexpr PropertyKey rotation{"rotation"};
inline constexpr PropertyKey alpha{"alpha"};
inline constexpr PropertyKey pivotX{"pivotX"};
inline constexpr PropertyKey pivotY{"pivotY"};
inline constexpr PropertyKey volume{"volume"};
}  // namespace Property

}  // namespace engine
