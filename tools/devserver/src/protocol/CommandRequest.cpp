/*
 * Turns a posted form into a command with readable fields, or throws before any of it is carried
 * out. The body is decoded, loaded into a map that takes each name once, and only then signed
 * again and compared with its own hash field. Typed readings all go through one text lookup, so an
 * absent field and an empty one read alike there.
 */
#include "protocol/CommandRequest.h"

#include "protocol/ApiError.h"
#include "protocol/Signature.h"

#include <cmath>
#include <cstdlib>

namespace devserver {

namespace {

constexpr std::int64_t kOldestClientApi = 104;

}  // namespace

CommandRequest CommandRequest::fromSignedForm(const std::string& command, std::string_view formBody,
                                              std::string_view requestSalt) {
    const engine::FormFields fields = engine::decodeForm(formBody);
    CommandRequest request = fromForm(fields);
    // Repeated names were refused above, so the digest covers exactly the values that later
    // readings return.
    if (!request.has("hash") || request.text("hash") != requestSignature(fields, requestSalt)) {
        throw ApiError(ErrorCode::General, "the request signature does not match");
    }
    if (request.command() != command) {
        throw ApiError(ErrorCode::General, "the command field does not name the command of the address");
    }
    // A missing or unreadable api field passes this check; 103 is refused and 104 accepted.
    if (const auto api = request.integer("api"); api && *api < kOldestClientApi) {
        throw ApiError(ErrorCode::ClientNeedsUpgrade, "the client must be upgraded");
    }
    return request;
}

CommandRequest CommandRequest::fromForm(const engine::FormFields& fields) {
    CommandRequest request;
    for (const auto& [name, value] : fields) {
        if (!request.fields_.emplace(name, value).second) {
            throw ApiError(ErrorCode::General, "field sent twice: " + name);
        }
    }
    return request;
}

const std::string& CommandRequest::text(const std::string& name) const {
    // Static, so the reference handed out for an absent field stays valid after the call.
    static const std::string kEmpty;
    const auto found = fields_.find(name);
    return found == fields_.end() ? kEmpty : found->second;
}

std::optional<std::int64_t> CommandRequest::integer(const std::string& name) const {
    const std::string& value = text(name);
    if (value.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    // The whole text must be a number: "12abc" is refused, while "1e3" gives 1000. The bound lies
    // below 2^53, where a double still holds each whole number exactly and the cast cannot
    // overflow.
    if (end != value.c_str() + value.size() || !std::isfinite(number) || std::fabs(number) > 9.0e15) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(std::trunc(number));
}

std::int64_t CommandRequest::requireInteger(const std::string& name) const {
    const auto value = integer(name);
    if (!value) {
        throw ApiError(ErrorCode::General, "missing or invalid field: " + name);
    }
    return *value;
}

}  // namespace devserver
