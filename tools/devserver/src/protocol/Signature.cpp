/*
 * Builds one canonical text from a form or a JSON reply and digests it with MD5. Both directions
 * drop the hash entry, turn the rest into name and value pairs and share the same sorting and
 * joining, so the order in which fields arrive does not change a signature. Only replies need
 * their values converted to text first.
 */
#include "protocol/Signature.h"

#include "engine/crypto/Md5.h"
#include "protocol/TextForm.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace devserver {

namespace {

constexpr std::string_view kHashField = "hash";

std::string signedText(std::vector<std::pair<std::string, std::string>> entries, std::string_view salt) {
    // The sort is not stable, so the result is fixed only while names are unique; CommandRequest
    // refuses repeated names before it asks for a signature.
    std::sort(entries.begin(), entries.end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    std::string text = "salt=";
    text += salt;
    for (const auto& [name, value] : entries) {
        // Names and values go in unescaped: salt "k" with b=2 and a=1 gives "salt=k&a=1&b=2".
        text.append("&").append(name).append("=").append(value);
    }
    return text;
}

}  // namespace

std::string requestSignedText(const engine::FormFields& fields, std::string_view salt) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& field : fields) {
        if (field.first != kHashField) {
            entries.push_back(field);
        }
    }
    return signedText(std::move(entries), salt);
}

std::string replySignedText(const nlohmann::json& reply, std::string_view salt) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [key, value] : reply.items()) {
        if (key != kHashField) {
            entries.emplace_back(key, textForm(value));
        }
    }
    return signedText(std::move(entries), salt);
}

std::string requestSignature(const engine::FormFields& fields, std::string_view salt) {
    return engine::md5Hex(requestSignedText(fields, salt));
}

std::string replySignature(const nlohmann::json& reply, std::string_view salt) {
    return engine::md5Hex(replySignedText(reply, salt));
}

}  // namespace devserver
