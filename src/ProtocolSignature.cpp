/*
 * Builds the text to be signed from a list of fields, hashes it, and checks a reply by signing its
 * own keys again. Both directions run through signedText, so a change to the order or the
 * separators there changes requests and reply checks together.
 */
#include "ProtocolSignature.h"

#include <algorithm>

#include "ProtocolText.h"
#include "engine/crypto/Md5.h"

namespace {

// Byte order of UTF-8 is code-point order, so names compare as unsigned bytes: "_" before "s",
// "api" before "app_version", a name before every longer name it begins.
bool nameBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace

std::string ProtocolSignature::signedText(TextFields fields, std::string_view salt) {
    // The stable sort keeps fields of equal name in the caller's order. With salt "k", the fields
    // b=2 and a=1 give "salt=k&a=1&b=2".
    std::stable_sort(fields.begin(), fields.end(),
                     [](const auto& a, const auto& b) { return nameBefore(a.first, b.first); });
    std::string text = "salt=";
    text += salt;
    for (const auto& [name, value] : fields) {
        // Skipped here, so replyMatches can hand over all the reply's keys without taking its hash
        // out first.
        if (name == "hash") {
            continue;
        }
        text.append("&").append(name).append("=").append(value);
    }
    return text;
}

std::string ProtocolSignature::sign(TextFields fields, std::string_view salt) {
    return engine::md5Hex(signedText(std::move(fields), salt));
}

bool ProtocolSignature::replyMatches(const nlohmann::json& reply, std::string_view salt) {
    if (!reply.is_object()) {
        return false;
    }
    const auto hash = reply.find("hash");
    if (hash == reply.end() || !hash->is_string()) {
        return false;
    }
    TextFields fields;
    fields.reserve(reply.size());
    for (const auto& [key, value] : reply.items()) {
        fields.emplace_back(key, ProtocolText::of(value));
    }
    return sign(std::move(fields), salt) == hash->get_ref<const std::string&>();
}
