#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/events/Subscription.h"
#include "payments/IPaymentController.h"
#include "payments/PriceQuery.h"
#include "payments/PurchaseRoad.h"

// What the Apple and Amazon controllers share around their device billing service: the purchase
// and price roads, the "no billing on this device" answers, and closing every proof with the store
// on the server's final verdict, so the store stops handing it over again. `Service` needs
// `purchase(sku)`; the store-specific price call and close call are named by the subclass, which
// also subscribes `listening_` to the service's answers. Lives for the whole run.
template <class Service>
class DeviceStoreController : public IPaymentController {
public:
    void makePurchase(const std::string& sku, Callback onSuccess, Callback onError,
                      Callback /*onPaymentInitiatedSuccess*/ = nullptr) override {
        purchases_.start(sku, std::move(onSuccess), std::move(onError));
        if (!service_) {
            purchases_.fail();
            return;
        }
        service_->purchase(sku);
    }

    void getProductDetails(const std::vector<std::string>& skus, Callback onSuccess,
                           Callback onError) override {
        prices_.start(std::move(onSuccess), std::move(onError));
        if (!service_) {
            prices_.fail();
            return;
        }
        ((*service_).*loadPrices_)(skus);
    }

    void resumePendingPurchases(Callback onRecoveredCredit) override {
        purchases_.resume(std::move(onRecoveredCredit));
    }

protected:
    using CloseCall = void (Service::*)(const std::string& storeRef);
    using PriceCall = void (Service::*)(const std::vector<std::string>& skus);

    DeviceStoreController(std::string_view store, std::shared_ptr<Service> service, CloseCall close,
                          PriceCall loadPrices)
        : service_(std::move(service)),
          loadPrices_(loadPrices),
          purchases_(std::string(store),
                     [this, close](const JournalEntry& entry, PurchaseRoad::Verdict, const ReceiptResult&) {
                         // A final verdict either way: the store stops answering the proof.
                         if (service_) {
                             ((*service_).*close)(entry.storeRef);
                         }
                     }) {}

    // Journals one entry per proof of a purchase success; a success with no proof answers the
    // pending purchase as failed.
    template <class Proof, class ToEntry>
    void receiveAll(const std::vector<Proof>& proofs, ToEntry toEntry) {
        if (proofs.empty()) {
            purchases_.fail();
            return;
        }
        for (const Proof& proof : proofs) {
            purchases_.receive(toEntry(proof));
        }
    }

    // Delivers the price text of each loaded product under the SKU held in `sku`.
    template <class Product>
    void deliverPrices(const std::vector<Product>& products, std::string Product::*sku) {
        std::vector<std::pair<std::string, std::string>> prices;
        for (const Product& product : products) {
            prices.emplace_back(product.*sku, product.price);
        }
        prices_.deliver(prices);
    }

    std::shared_ptr<Service> service_;
    PriceCall loadPrices_;
    PurchaseRoad purchases_;
    PriceQuery prices_;
    engine::Subscription listening_;  // last: it goes before what its answers reach
};
