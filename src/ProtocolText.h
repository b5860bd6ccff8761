#pragma once

#include <string>

#include <nlohmann/json.hpp>

// The text form of a value as the game server and the client both sign it: form values and
// both signatures are built from these texts, so they must match the server's byte for byte.
class ProtocolText {
public:
    // The shortest decimal text that reads back as the same double: no fraction for whole
    // numbers ("104"), plain digits from 1e-7 up to below 1e21, exponent form beyond
    // ("1e+21", "1.5e-7"). NaN and the infinities, which JSON cannot carry, give "NaN",
    // "Infinity" and "-Infinity"; -0 gives "0".
    static std::string number(double value);

    // A text unchanged, a number as above, "true"/"false", "null"; a list as its elements'
    // texts joined by "," without brackets (a null element gives nothing); an object as
    // "[object Object]".
    static std::string of(const nlohmann::json& value);
};
