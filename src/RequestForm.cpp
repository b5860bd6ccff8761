#include "RequestForm.h"

#include <cmath>

#include "GameConstants.h"
#include "GameHelpers.h"
#include "ProtocolSignature.h"
#include "ProtocolText.h"
#include "common/DataStore.h"
#include "common/GameServices.h"

namespace {

constexpr double RANDOM_LIMIT = 10000.0;

// A draw in [0, 10000) with its full fraction; the server only needs requests to differ.
double drawRandom() {
    const double draw = GameServices::random() * RANDOM_LIMIT;
    return draw < RANDOM_LIMIT ? draw : std::nextafter(RANDOM_LIMIT, 0.0);
}

std::string storedText(std::string_view key) {
    return DataStore::readText(key).value_or(std::string());
}

void setField(ProtocolSignature::TextFields& fields, std::string name, std::string value) {
    for (auto& field : fields) {
        if (field.first == name) {
            field.second = std::move(value);
            return;
        }
    }
    fields.emplace_back(std::move(name), std::move(value));
}

}  // namespace

engine::FormFields RequestForm::build(std::string_view command, const Fields& fields) {
    ProtocolSignature::TextFields form = {
        {"uid", storedText(DataStore::PLAYER_ID)},
        {"fbuid", storedText(DataStore::FACEBOOK_USER_ID)},
        {"s", storedText(DataStore::PLAYER_SECRET)},
        {"app_version", GameHelpers::getAppVersion()},
        {"platform", GameHelpers::getPlatformForApi()},
        {"api", ProtocolText::number(GameConstants::API_VERSION_NUMBER)},
        {"oauth_token", storedText(DataStore::FB_ACCESS_TOKEN_KEY)},
        {"command", std::string(command)},
    };
    for (const auto& [name, value] : fields) {
        // Picture bytes travel by other roads; the server never reads them from a command.
        if (name == "byteArray") {
            continue;
        }
        setField(form, name, ProtocolText::of(value));
    }
    setField(form, "random1", ProtocolText::number(drawRandom()));
    setField(form, "random2", ProtocolText::number(drawRandom()));
    // The signature is ours to add; a command cannot put one of its own in its place.
    std::erase_if(form, [](const auto& field) { return field.first == "hash"; });
    setField(form, "hash", ProtocolSignature::sign(form, GameConstants::SENDING_SALT()));
    return form;
}
