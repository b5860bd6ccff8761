// Any bytes as what reaches the development server: a first line naming the command of the
// address, a second line the path asked of the content folder, the rest the posted form. The form
// is read as posted (so it is almost always refused for its signature) and again signed, as a
// client would, so the command, version and typed readings are reached too. Nothing is stored:
// each input costs the same however many came before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "http/ContentRoutes.h"
#include "protocol/ApiError.h"
#include "protocol/CommandRequest.h"
#include "protocol/Signature.h"

namespace {

constexpr std::string_view kSalt = "fuzz-request-salt";
constexpr std::string_view kRoot = "/srv/content";

std::string_view takeLine(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

// A resolved path stays below the root: no segment climbs out of it or hides.
void checkContentPath(const std::string& relative) {
    const auto path = devserver::ContentRoutes::resolve(std::string(kRoot), relative);
    if (!path) {
        return;
    }
    const std::string prefix = std::string(kRoot) + "/";
    if (!path->starts_with(prefix) || path->find("/.") != std::string::npos ||
        path->find("//") != std::string::npos || path->back() == '/') {
        std::abort();
    }
}

void readCommand(const std::string& command, std::string_view form) {
    try {
        const auto request = devserver::CommandRequest::fromSignedForm(command, form, kSalt);
        if (request.command() != command) {
            std::abort();
        }
        for (const char* field : {"uid", "api", "machine_id", "bet", "lines", "amount"}) {
            (void)request.integer(field);
        }
    } catch (const devserver::ApiError& refused) {
        if (refused.code() != 1000 && refused.code() != 1013) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string command(takeLine(rest));
    checkContentPath(std::string(takeLine(rest)));

    readCommand(command, rest);
    const auto fields = engine::decodeForm(rest);
    std::string signedForm(rest);
    signedForm += (signedForm.empty() ? "hash=" : "&hash=") + devserver::requestSignature(fields, kSalt);
    readCommand(command, signedForm);
    return 0;
}
