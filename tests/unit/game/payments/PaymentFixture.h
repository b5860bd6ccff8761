#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "UserInfo.h"
#include "billing/InAppPurchase.h"
#include "engine/ext/billing/BillingServices.h"
#include "engine/storage/FileCredentialStore.h"
#include "payments/PaymentControllerFactory.h"
#include "payments/PurchaseJournal.h"
#include "support/DatabaseFixture.h"

// A device with the simulated billing services over the world's storage folder, a signed-in
// player (15), and one store controller at a time. `restart` is the next run on the same device:
// the store's ledger and the credential store are what the last run left.
class PaymentFixture : public DatabaseFixture {
protected:
    using Kind = PaymentControllerFactory::Kind;

    static constexpr const char* kCredits = "com.vantorra.tower.credits.10000";
    static constexpr const char* kPowerups = "com.vantorra.tower.x2.5";
    static constexpr double kStoreDelay = 0.5;

    void SetUp() override {
        DatabaseFixture::SetUp();
        // On disk, as on the device: what a run journals is there for the next.
        credentials = std::make_shared<engine::FileCredentialStore>(storage.path() / "credentials");
        reinstall();
        signIn("15");
        installBilling();
    }
    void TearDown() override { controller.reset(); }

    void installBilling() {
        billing = services = std::make_shared<engine::SimulatedBillingServices>(
            engine::SimulatedBillingServices::Options{.juggler = juggler,
                                                      .storageFolder = storage.path(),
                                                      .prices = {{kCredits, "0,99 €"}, {kPowerups, "2,99 €"}},
                                                      .answerDelaySeconds = kStoreDelay});
        reinstall();
    }

    // A new controller of the kind on the installed services; the store's set-up answers settle.
    void open(Kind kind) {
        controller.reset();
        InAppPurchase::resetForTests();
        controller = PaymentControllerFactory::createPaymentController(kind);
        settle();
        settle();
    }
    void restart(Kind kind) {
        controller.reset();
        InAppPurchase::resetForTests();
        services.reset();
        billing.reset();
        juggler->purge();  // the last run's answers die with it
        installBilling();
        UserInfo::resetForTests();
        open(kind);
    }

    void signIn(const std::string& playerId) {
        store("PLAYER_ID", playerId);
        store("PLAYER_SECRET", "secret-of-" + playerId);
        UserInfo::resetForTests();
    }

    engine::SimulatedStore& storeOf(Kind kind) {
        switch (kind) {
            case Kind::GooglePlay:
                return services->googlePlay()->store();
            case Kind::Amazon:
                return services->amazon()->store();
            default:
                return services->apple()->store();
        }
    }

    // The store's answers arrive (a frame past their delay).
    void settle() { advance(kStoreDelay + 0.05); }

    // Buys, lets the store answer, and returns what the callbacks heard so far.
    void buy(const std::string& sku) {
        controller->makePurchase(
            sku, [this] { heard += "success;"; }, [this] { heard += "error;"; },
            [this] { heard += "initiated;"; });
        settle();
    }

    static std::string verdict(bool success, const std::string& productId, double balance) {
        return signedBody({{"success", success},
                           {"product_id", productId},
                           {"product_type", "CREDITS"},
                           {"credit_balance", balance},
                           {"multipliers", nlohmann::json::array()}});
    }
    // The server's verdict on the last request reaches the game.
    void answer(bool success, const std::string& productId, double balance) {
        respond(lastIndex(), verdict(success, productId, balance));
        advance(0);
    }

    std::shared_ptr<engine::SimulatedBillingServices> services;
    std::unique_ptr<IPaymentController> controller;
    std::string heard;
};
