/*
 * Pairs a type string with a plain payload: an event is built from its type alone, whoever
 * dispatches it fills in the matching fields, and listeners subscribed to that type read them
 * back.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "billing/InAppProduct.h"
#include "billing/PurchasedItem.h"
#include "engine/events/Event.h"

// An answer of the billing extension's native side, typed. Each field is filled only for the
// types named beside it.
class InAppPurchaseEvent : public engine::Event {
public:
    static constexpr std::string_view INVENTORY_LOADED = "INVENTORY_LOADED";
    static constexpr std::string_view PURCHASE_FINISHED = "PURCHASE_FINISHED";
    static constexpr std::string_view PURCHASE_ERROR = "PURCHASE_ERROR";
    static constexpr std::string_view GET_PRODUCT_DETAILS_COMPLETED = "GET_PRODUCT_DETAILS_COMPLETED";
    static constexpr std::string_view GET_PRODUCT_DETAILS_ERROR = "GET_PRODUCT_DETAILS_ERROR";
    static constexpr std::string_view BILLING_SETUP_ERROR = "BILLING_SETUP_ERROR";
    static constexpr std::string_view BILLING_SETUP_SUCCESS = "BILLING_SETUP_SUCCESS";

    // The payload starts empty, so it has to be filled before the event is dispatched. The
    // explicit std::string is needed because a string_view does not convert to one implicitly.
    explicit InAppPurchaseEvent(std::string_view type) : engine::Event(std::string(type)) {}

    // PURCHASE_FINISHED
    std::string base64data;
    std::string base64signature;
    std::string productId;
    const std::string& getBase64Data() const { return base64data; }
    const std::string& getBase64Signature() const { return base64signature; }

    // INVENTORY_LOADED
    std::vector<PurchasedItem> purchases;

    // GET_PRODUCT_DETAILS_COMPLETED
    void setProducts(std::vector<InAppProduct> products) { products_ = std::move(products); }
    // The reference points into this event, so a listener that needs the products after the event
    // is gone must copy them.
    const std::vector<InAppProduct>& getProducts() const { return products_; }

private:
    std::vector<InAppProduct> products_;
};
