/*
 * Parses two layers of JSON: the reply is an array, and each result in it carries another JSON
 * document as text. read() walks both layers, friendFrom() turns a person into a Friend or
 * nothing, and FriendList drops repeats while keeping the order of arrival. A broken outer layer
 * rejects the whole reply, while a broken person is only skipped.
 */
#include "social/FriendsBatchReply.h"

#include <string>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

std::optional<std::string> textOf(const json& person, const char* name) {
    const auto found = person.find(name);
    if (found == person.end()) {
        return std::nullopt;
    }
    if (found->is_string()) {
        return found->get<std::string>();
    }
    // The network writes ids as texts; a whole number is still the same id.
    return found->is_number_integer() && std::string_view(name) == "id" ? std::optional(found->dump())
                                                                        : std::nullopt;
}

std::optional<Friend> friendFrom(const json& person) {
    if (!person.is_object()) {
        return std::nullopt;
    }
    auto id = textOf(person, "id");
    auto firstName = textOf(person, "first_name");
    auto lastName = textOf(person, "last_name");
    // An empty name passes, an empty id does not.
    if (!id || id->empty() || !firstName || !lastName) {
        return std::nullopt;
    }
    return Friend(std::move(*id), std::move(*firstName), std::move(*lastName));
}

// The friends so far, with the ids and display names already taken.
class FriendList {
public:
    void addUnlessKnown(Friend person) {
        std::string name = person.displayName();
        // Either match is enough: after id 1 named Ann, both id 1 under another name and id 2
        // named Ann are dropped.
        if (ids_.contains(person.facebookUserId) || names_.contains(name)) {
            return;
        }
        // Both keys are recorded before person is moved away, since its id cannot be relied on
        // afterwards.
        ids_.insert(person.facebookUserId);
        names_.insert(std::move(name));
        friends_.push_back(std::move(person));
    }
    std::vector<Friend> take() { return std::move(friends_); }

private:
    std::vector<Friend> friends_;
    std::unordered_set<std::string> ids_;
    std::unordered_set<std::string> names_;
};

}  // namespace

std::optional<std::vector<Friend>> FriendsBatchReply::read(std::string_view body) {
    const json results = json::parse(body, nullptr, false);
    // With exceptions off, bad JSON gives a discarded value, which is no array either, so one test
    // covers both.
    if (!results.is_array()) {
        return std::nullopt;
    }
    FriendList friends;
    for (const auto& result : results) {
        const auto resultBody = result.is_object() ? result.find("body") : result.end();
        if (resultBody == result.end() || !resultBody->is_string()) {
            return std::nullopt;
        }
        const json people = json::parse(resultBody->get<std::string>(), nullptr, false);
        // The text "null" does parse, so it passes here and merely adds nobody below.
        if (people.is_discarded()) {
            return std::nullopt;
        }
        const auto data = people.is_object() ? people.find("data") : people.end();
        if (data == people.end() || !data->is_array()) {
            continue;
        }
        for (const auto& person : *data) {
            if (auto read = friendFrom(person)) {
                friends.addUnlessKnown(std::move(*read));
            }
        }
    }
    return friends.take();
}
