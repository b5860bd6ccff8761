#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Multipliers/MultiplierDefinition.h"

// The fixed table of the four powerups. "MULTIPLIER_NONE" is no row: every look-up of it gives
// null (and a spin then sends the id 0).
class MultiplierDefinitions {
    class SingletonLock;

public:
    // Only getInstance can pass the lock; any other construction throws InvalidSingletonAccess.
    explicit MultiplierDefinitions(const SingletonLock* lock);
    MultiplierDefinitions(const MultiplierDefinitions&) = delete;
    MultiplierDefinitions& operator=(const MultiplierDefinitions&) = delete;

    static const MultiplierDefinitions& getInstance();

    // The first row, in table order, whose field matches; null when none does.
    const MultiplierDefinition* getMultiplierById(int id) const;
    const MultiplierDefinition* getMultiplierByString(std::string_view powerupType) const;
    const MultiplierDefinition* getMultiplierByFactor(int factor) const;

    const std::vector<MultiplierDefinition>& definitions() const { return definitions_; }

    // 1 "MULTIPLIER_X2" to 4 "MULTIPLIER_X5"; none for any other id.
    static std::optional<std::string> multiplierStringFromId(int id);

private:
    std::vector<MultiplierDefinition> definitions_;
};
