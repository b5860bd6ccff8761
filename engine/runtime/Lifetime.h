#pragma once

#include <memory>

namespace engine {

// Whatever fires later (a delayed call, an HTTP completion, an asset completion) is bound to an
// owner token and is dropped once its owner is gone. Any shared_ptr converts to an OwnerToken;
// objects that do not live in a shared_ptr hold a Lifetime and hand out its token.
using OwnerToken = std::weak_ptr<const void>;

class Lifetime {
public:
    Lifetime() : anchor_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    OwnerToken token() const { return anchor_; }

    // Drops everything bound to the tokens handed out so far; new tokens are live again.
    void invalidate() { anchor_ = std::make_shared<char>(0); }

private:
    std::shared_ptr<const void> anchor_;
};

}  // namespace engine
