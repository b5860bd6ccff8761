#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/GameServices.h"
#include "engine/storage/LocalObject.h"

// What a store of the game keeps for one run of the installed services: its local object in
// their storage folder, opened on first use, and the store's own `State` beside it (the values
// whose writes were refused). Both start afresh whenever other services are installed, so that
// a new storage folder is never written through the last one's object. The store that uses it
// holds it in a function-local static.
template <class State>
class ServicesStoreRun {
public:
    struct Run : State {
        std::unique_ptr<engine::LocalObject> object = nullptr;  // none without a storage folder
    };

    explicit ServicesStoreRun(std::string_view storeName) : storeName_(storeName) {}

    Run& current() {
        if (!opened_ || generation_ != GameServices::generation()) {
            run_ = Run{};
            opened_ = true;
            generation_ = GameServices::generation();
            if (!GameServices::storageFolder().empty()) {
                run_.object =
                    std::make_unique<engine::LocalObject>(GameServices::storageFolder(), storeName_);
            }
        }
        return run_;
    }

    // Closes the object and forgets the state; the next use opens them afresh.
    void forget() {
        run_ = Run{};
        opened_ = false;
    }

private:
    std::string storeName_;
    bool opened_ = false;
    unsigned generation_ = 0;
    Run run_{};
};
