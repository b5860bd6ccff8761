#include "support/GameReset.h"

#include <gtest/gtest.h>

#include <memory>

#include "Assets.h"
#include "Database.h"
#include "GameConstants.h"
#include "Lobby/BeginningAnimationSteps.h"
#include "QuillmoorFontFix.h"
#include "SlotMachineSingleton.h"
#include "SoundPlayer.h"
#include "SoundtrackDefinitions.h"
#include "UserInfo.h"
#include "billing/InAppPurchase.h"
#include "common/GameServices.h"
#include "engine/text/FontRegistry.h"
#include "payments/PaymentControllerFactory.h"
#include "payments/PaymentHelper.h"
#include "payments/PurchaseResume.h"
#include "social/FacebookHelper.h"
#include "social/GraphAccess.h"
#include "social/QMReview.h"

void resetGameForTests() {
    Database::setHttpClient(nullptr);
    // The sound player and the assets hold what was loaded for the services: they go first.
    SoundPlayer::resetForTests();
    SlotMachineSingleton::resetForTests();
    SoundtrackDefinitions::resetForTests();
    Assets::resetForTests();
    UserInfo::resetForTests();
    FacebookHelper::resetForTests();
    FacebookHelper::installMailbox();
    GraphAccess::resetForTests();
    PaymentHelper::resetForTests();
    // The controller listens to the billing wrapper: it goes first.
    PaymentControllerFactory::resetForTests();
    PurchaseResume::resetForTests();
    InAppPurchase::resetForTests();
    QMReview::resetForTests();
    BeginningAnimationSteps::resetForTests();
    engine::FontRegistry::shared().clear();
    QuillmoorFontFix::INITIALIZED = false;
    GameConstants::USE_CACHED_ASSETS = true;
    GameConstants::USE_PRODUCTION_ENDPOINT = true;
    GameServices::install({});
}

namespace {

class ResetAroundEachTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { resetGameForTests(); }
    void OnTestEnd(const ::testing::TestInfo&) override { resetGameForTests(); }
};

// The game's test binary hears of every test; the listener list owns what it is handed.
const bool resetRegistered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(std::make_unique<ResetAroundEachTest>().release());
    return true;
}();

}  // namespace
