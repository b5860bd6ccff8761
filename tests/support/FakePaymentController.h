#pragma once

#include <memory>
#include <string>
#include <vector>

#include "payments/IPaymentController.h"
#include "payments/PaymentControllerFactory.h"

// A payment controller that writes down what it is asked and answers when the test says so, or
// at once inside the call (as the mock store does) when `answerAtOnce` is set. `install` makes it
// the run's controller and returns it; the factory owns it until the world's reset.
class FakePaymentController final : public IPaymentController {
public:
    enum class Answer { None, Success, Error, Initiated };

    static FakePaymentController& install() {
        auto fake = std::make_unique<FakePaymentController>();
        auto& held = *fake;
        PaymentControllerFactory::installForTests(std::move(fake));
        return held;
    }

    void makePurchase(const std::string& sku, Callback onSuccess, Callback onError,
                      Callback onPaymentInitiatedSuccess) override {
        purchases.push_back(sku);
        purchase = {std::move(onSuccess), std::move(onError), std::move(onPaymentInitiatedSuccess)};
        if (answerAtOnce != Answer::None) {
            answerPurchase(answerAtOnce);
        }
    }
    void getProductDetails(const std::vector<std::string>& skus, Callback onSuccess,
                           Callback onError) override {
        priceQueries.push_back(skus);
        prices = {std::move(onSuccess), std::move(onError), nullptr};
    }

    void resumePendingPurchases(Callback onRecoveredCredit) override {
        ++resumes;
        onRecoveredCredit_ = std::move(onRecoveredCredit);
    }
    // The server credited a purchase nobody waits for.
    void creditRecovered() {
        if (onRecoveredCredit_) {
            onRecoveredCredit_();
        }
    }

    void answerPurchase(Answer answer) { take(purchase, answer); }
    void answerPrices(bool success) { take(prices, success ? Answer::Success : Answer::Error); }

    std::vector<std::string> purchases;
    std::vector<std::vector<std::string>> priceQueries;
    Answer answerAtOnce = Answer::None;
    int resumes = 0;

private:
    struct Pending {
        Callback success;
        Callback error;
        Callback initiated;
    };

    static void take(Pending& pending, Answer answer) {
        const Pending taken = std::exchange(pending, {});
        const Callback& chosen = answer == Answer::Success ? taken.success
                                 : answer == Answer::Error ? taken.error
                                                           : taken.initiated;
        if (chosen) {
            chosen();
        }
    }

    Pending purchase;
    Pending prices;
    Callback onRecoveredCredit_;
};
