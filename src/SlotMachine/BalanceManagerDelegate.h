#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class DialogError;

// What the owner of a balance bar answers (the play state, the lobby). The owner fills only the
// operations it has; the bar holds the delegate weakly and skips an empty operation without notice,
// so a bar whose owner has gone calls nobody.
struct BalanceManagerDelegate {
    virtual ~BalanceManagerDelegate() = default;

    // A tap on either button while the timed bonus is not due: the credits store.
    std::function<void()> purchaseCredits;
    // A tap on either button while the timed bonus is due: the collect dialog.
    std::function<void()> collectButtonClicked;
    // The timed bonus (or the limited bonus) was collected; the amount may be 0 when the server
    // gave nothing.
    std::function<void(std::int64_t amount)> collectActionCompleted;
    std::function<void(std::int64_t amount)> collectLimitedActionCompleted;
    // A collect failed; the owner shows the ready error dialog over its screen.
    std::function<void(const std::shared_ptr<DialogError>& dialog)> collectActionError;
};
