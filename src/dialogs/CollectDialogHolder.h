#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/geom/Point.h"

class BalanceManager;
class DialogCollectCredits;

// The collect dialog a balance bar's owner (the lobby, the play state) has open, one at a time:
// opening another removes and releases the earlier one first; the bar's completion shows the
// reward in it; an error removes it. A completion with no dialog open (a collect that succeeded on
// its retry, after its dialog was removed for the error) rolls the bar up, so the credits still
// arrive in sight. The owner holds it by value; it goes with the owner.
class CollectDialogHolder {
public:
    CollectDialogHolder() = default;
    CollectDialogHolder(const CollectDialogHolder&) = delete;
    CollectDialogHolder& operator=(const CollectDialogHolder&) = delete;
    ~CollectDialogHolder();

    void open(engine::DisplayObjectContainer& over, const std::shared_ptr<BalanceManager>& bar,
              std::optional<engine::Point> position, bool isLimitedTime = false);
    void completed(std::int64_t amount);
    void failed();

    const std::shared_ptr<DialogCollectCredits>& dialog() const { return dialog_; }

private:
    void drop();

    std::shared_ptr<DialogCollectCredits> dialog_;
    std::weak_ptr<BalanceManager> bar_;
};
