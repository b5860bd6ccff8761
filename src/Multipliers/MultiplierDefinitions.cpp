/*
 * Holds the powerup table and answers look-ups by id, type string or factor through one shared
 * linear search. The rows are filled in once, when getInstance first runs, and are handed out
 * const, so a returned row pointer stays good for as long as the instance lives.
 */
#include "Multipliers/MultiplierDefinitions.h"

#include <algorithm>

#include "GameConstants.h"
#include "common/SingletonAccess.h"

// The type is completed only here, so other source files can't create a lock to pass.
class MultiplierDefinitions::SingletonLock {};

namespace {

template <typename Matches>
const MultiplierDefinition* firstMatching(const std::vector<MultiplierDefinition>& rows, Matches matches) {
    // The result points into the caller's vector, so the rows must outlive it and must not be
    // reallocated.
    const auto found = std::find_if(rows.begin(), rows.end(), matches);
    return found == rows.end() ? nullptr : &*found;
}

}  // namespace

MultiplierDefinitions::MultiplierDefinitions(const SingletonLock* lock) {
    requireSingletonLock(lock);
    // Id and factor are one apart: looking up 2 as an id gives the tripled row, as a factor the
    // doubled one.
    definitions_ = {
        {std::string(GameConstants::MULTIPLIER_X2), 1, 2, "doubled"},
        {std::string(GameConstants::MULTIPLIER_X3), 2, 3, "tripled"},
        {std::string(GameConstants::MULTIPLIER_X4), 3, 4, "quadrupled"},
        {std::string(GameConstants::MULTIPLIER_X5), 4, 5, "quintupled"},
    };
}

const MultiplierDefinitions& MultiplierDefinitions::getInstance() {
    static const SingletonLock lock;
    static const MultiplierDefinitions instance(&lock);
    return instance;
}

const MultiplierDefinition* MultiplierDefinitions::getMultiplierById(int id) const {
    return firstMatching(definitions_, [id](const auto& row) { return row.multiplierId == id; });
}

const MultiplierDefinition* MultiplierDefinitions::getMultiplierByString(std::string_view powerupType) const {
    return firstMatching(definitions_,
                         [powerupType](const auto& row) { return row.multiplierString == powerupType; });
}

const MultiplierDefinition* MultiplierDefinitions::getMultiplierByFactor(int factor) const {
    return firstMatching(definitions_, [factor](const auto& row) { return row.multiplierFactor == factor; });
}

std::optional<std::string> MultiplierDefinitions::multiplierStringFromId(int id) {
    if (const auto* row = getInstance().getMultiplierById(id)) {
        return row->multiplierString;
    }
    return std::nullopt;
}
