#pragma once

#include <string>

// A purchase the player owns and has not consumed, with exactly the proof its verification needs.
// The data and signature are secrets: never logged.
struct PurchasedItem {
    std::string base64Data;
    std::string base64Signature;
    std::string productId;
};
