/*
 * Copies parts of a server reply into the one shared player record. Each step reads its own keys
 * through the reply reader and calls none of the others. They differ in how they treat a missing
 * source, so the guards at their start matter. The powerup step also sends an event, and the
 * bundle step first looks at what the player already holds.
 */
#include "ReplySteps.h"

#include "Multipliers/MultiplierDefinitions.h"
#include "PurchaseBundle/BundleInfo.h"
#include "ReplyCheck.h"
#include "ReplyReader.h"
#include "UserInfo.h"
#include "common/QuillmoorEventDispatcher.h"
#include "engine/runtime/Log.h"

void ReplySteps::levelProgress(const ReplyReader& reply) {
    const auto* progress = reply.find("level_progress");
    // An empty reader would give 0 for every field and wipe the stored level, so a missing object
    // must end the step here.
    if (!progress || !progress->is_object()) {
        return;
    }
    const ReplyReader level(*progress);
    auto& user = UserInfo::getInstance();
    user.experienceLevel = level.integer("level");
    user.experienceLevelRange = level.integer("range");
    user.experienceLevelXP = level.integer("exp");
}

void ReplySteps::powerupCounts(const ReplyReader& reply) {
    if (!reply.has("multipliers")) {
        return;
    }
    auto& user = UserInfo::getInstance();
    for (const auto& element : reply.list("multipliers")) {
        const ReplyReader stock(element);
        const auto type = MultiplierDefinitions::multiplierStringFromId(stock.integer<int>("multiplier_id"));
        if (type) {
            user.setPowerupInventoryAmount(stock.integer("amount"), *type);
        }
    }
    // Sent after the loop, so that listeners find all the listed amounts already updated.
    QuillmoorEventDispatcher::dispatchQuillmoorEvent(QuillmoorEvent::MULTIPLIER_COUNT_UPDATE);
}

void ReplySteps::medals(const ReplyReader& reply) {
    auto& user = UserInfo::getInstance();
    user.tier1MedalCount = reply.integer<int>("tier_1_medals");
    user.tier2MedalCount = reply.integer<int>("tier_2_medals");
    user.tier3MedalCount = reply.integer<int>("tier_3_medals");
    user.tier4MedalCount = reply.integer<int>("tier_4_medals");
}

void ReplySteps::creditBonusTimer(const ReplyReader& reply) {
    // The real reading tells an absent value from a number, where the integer reading would give
    // 0.
    const auto seconds = reply.real("bonus_seconds_remaining");
    if (seconds && *seconds != 0.0) {
        // The model keeps whole seconds; the integer reading cuts the fraction and saturates.
        UserInfo::getInstance().setSecondsUntilNextCreditBonus(reply.integer("bonus_seconds_remaining"));
    }
}

void ReplySteps::bundleSale(const ReplyReader& reply) {
    const auto* package = reply.record("bundle_package");
    if (!package) {
        return;
    }
    engine::Log::debug("Database", "bundle for sale: " + ReplyCheck::forLog(*package, {}));
    auto& user = UserInfo::getInstance();
    // Must run before the test below, so that an expired sale does not keep a new one out.
    user.evaluateBundleExpiration();
    if (user.bundleSale) {
        return;
    }
    // The server sends the saving in percent (80); the sale holds the fraction (0.8) that the
    // bundle screens multiply back for "Save 80%!".
    nlohmann::json offer = *package;
    // A discount without a number stays as sent; the text "80" becomes the number 0.8.
    if (const auto percent = ReplyReader(*package).real("discount")) {
        offer["discount"] = *percent / 100.0;
    }
    if (auto sale = BundleInfo::fromReply(offer)) {
        user.bundleSale = std::move(sale);
    }
}
