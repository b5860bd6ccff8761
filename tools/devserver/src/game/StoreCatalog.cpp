/*
 * Serves a fixed product table and translates between powerup ids and type names. Lookups hand out
 * pointers and references into that one table, which is built on first use and lasts until the
 * program ends, so callers neither copy nor free anything.
 */
#include "game/StoreCatalog.h"

#include <algorithm>

namespace devserver {

const std::vector<StoreProduct>& StoreCatalog::products() {
    // The bundle must stay the last entry, because bundle() takes the back of the list.
    static const std::vector<StoreProduct> kProducts = {
        {"com.vantorra.tower.credits.10000", "CREDITS", 10000, "$0.99"},
        {"com.vantorra.tower.credits.60000", "CREDITS", 60000, "$4.99"},
        {"com.vantorra.tower.credits.150000", "CREDITS", 150000, "$9.99"},
        {"com.vantorra.tower.credits.400000", "CREDITS", 400000, "$19.99"},
        {"com.vantorra.tower.x2.5", "MULTIPLIER_X2", 5, "$0.99"},
        {"com.vantorra.tower.x2.20", "MULTIPLIER_X2", 20, "$2.99"},
        {"com.vantorra.tower.x3.5", "MULTIPLIER_X3", 5, "$1.99"},
        {"com.vantorra.tower.x3.20", "MULTIPLIER_X3", 20, "$4.99"},
        {"com.vantorra.tower.x4.5", "MULTIPLIER_X4", 5, "$2.99"},
        {"com.vantorra.tower.x4.20", "MULTIPLIER_X4", 20, "$6.99"},
        {"com.vantorra.tower.x5.5", "MULTIPLIER_X5", 5, "$3.99"},
        {"com.vantorra.tower.x5.20", "MULTIPLIER_X5", 20, "$8.99"},
        {"com.vantorra.tower.bundle.sale", "BUNDLE", 1, "$4.99"},
    };
    return kProducts;
}

const StoreProduct* StoreCatalog::find(const std::string& sku) {
    const auto& all = products();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const StoreProduct& p) { return p.sku == sku; });
    return found == all.end() ? nullptr : &*found;
}

const StoreProduct& StoreCatalog::bundle() {
    return products().back();
}

nlohmann::json StoreCatalog::bundleContents() {
    return {{"CREDITS", 80000}, {"MULTIPLIER_X2", 10}, {"MULTIPLIER_X3", 5}};
}

std::string StoreCatalog::powerupType(int multiplierId) {
    // The number in the name is one above the id: id 1 is MULTIPLIER_X2 and id 4 is MULTIPLIER_X5.
    return multiplierId >= 1 && multiplierId <= 4 ? "MULTIPLIER_X" + std::to_string(multiplierId + 1) : "";
}

int StoreCatalog::powerupId(const std::string& powerupType) {
    for (int id = 1; id <= 4; ++id) {
        // Asking powerupType for each name keeps both directions in agreement. Other types, such
        // as "CREDITS", end at 0, which is no valid id.
        if (StoreCatalog::powerupType(id) == powerupType) {
            return id;
        }
    }
    return 0;
}

}  // namespace devserver
