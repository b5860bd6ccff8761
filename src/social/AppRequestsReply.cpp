/*
 * Turns the JSON body of an app-requests reply into request objects. The body is parsed without
 * exceptions, its "data" list is walked and each element is checked field by field; one that fails
 * is dropped while the rest are kept. An unparsable body gives nullopt, whereas valid JSON without
 * a "data" array gives an empty list.
 */
#include "social/AppRequestsReply.h"

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "social/GraphAccess.h"

namespace {

using nlohmann::json;

// The result points into `object`, so it is good only while that lives. A non-object gives
// nullptr, just as a missing name does.
const json* member(const json& object, const char* name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> textMember(const json& object, const char* name) {
    const json* value = member(object, name);
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

// Gives 0 for a type that is missing, not a number or outside the range of int. The range is
// checked on the double because converting one too large for int is undefined; a fraction is cut,
// so 2.9 gives 2.
int requestTypeIn(const json& data) {
    const json* type = member(data, "type");
    if (type == nullptr || !type->is_number()) {
        return 0;
    }
    const double value = type->get<double>();
    const bool fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(value) : 0;
}

std::shared_ptr<QuillmoorFBAppRequestData> requestFrom(const json& element) {
    const auto requestId = textMember(element, "id");
    const auto dataText = textMember(element, "data");
    const json* from = member(element, "from");
    if (!requestId || !GraphAccess::isRequestId(*requestId) || !dataText || from == nullptr) {
        return nullptr;
    }
    const auto senderId = textMember(*from, "id");
    // The "data" field is itself JSON held in a string, so it needs a second parse. Any valid JSON
    // passes, even a bare 5, whose type then reads as 0.
    const json data = json::parse(*dataText, nullptr, false);
    if (!senderId || data.is_discarded()) {
        return nullptr;
    }
    // A missing sender name or creation time does not drop the request; it becomes an empty
    // string.
    return std::make_shared<QuillmoorFBAppRequestData>(*requestId, requestTypeIn(data), *senderId,
                                                       textMember(*from, "name").value_or(""),
                                                       textMember(element, "created_time").value_or(""));
}

}  // namespace

std::optional<AppRequestsReply::Requests> AppRequestsReply::read(std::string_view body) {
    const json reply = json::parse(body, nullptr, false);
    if (reply.is_discarded()) {
        return std::nullopt;
    }
    Requests requests;
    const json* list = member(reply, "data");
    if (list == nullptr || !list->is_array()) {
        return requests;
    }
    for (const auto& element : *list) {
        if (auto request = requestFrom(element)) {
            requests.push_back(std::move(request));
        }
    }
    return requests;
}
