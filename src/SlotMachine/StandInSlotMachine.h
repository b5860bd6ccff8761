#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "SlotMachine/ISlotMachine.h"

// An owner for the reel window and the machine's controls where no play state runs (the reel
// scene, the reel benchmark): it offers the bets and symbols it is given, counts what the
// widgets ask of it and passes each call on to a hook when one is set.
class StandInSlotMachine : public ISlotMachine {
public:
    StandInSlotMachine(std::vector<std::int64_t> bets, std::vector<std::shared_ptr<ItemData>> items)
        : bets_(std::move(bets)), items_(std::move(items)) {}

    const std::vector<std::int64_t>& betAmounts() const override { return bets_; }
    void betAmountChanged(std::int64_t betPerLine) override { betChanges.push_back(betPerLine); }
    void betLineCountChanged(int lineCount) override { lineChanges.push_back(lineCount); }
    void pullHandle() override {
        ++pullHandleCalls;
        if (onPullHandle) {
            onPullHandle();
        }
    }
    const std::vector<std::shared_ptr<ItemData>>& machineItemsData() const override { return items_; }
    void closePayoutPanel() override { ++closePayoutPanelCalls; }
    void lastWheelStopped() override {
        ++lastWheelStoppedCalls;
        if (onLastWheelStopped) {
            onLastWheelStopped();
        }
    }

    std::vector<std::int64_t> betChanges;
    std::vector<int> lineChanges;
    int pullHandleCalls = 0;
    int closePayoutPanelCalls = 0;
    int lastWheelStoppedCalls = 0;
    std::function<void()> onPullHandle;
    std::function<void()> onLastWheelStopped;

private:
    std::vector<std::int64_t> bets_;
    std::vector<std::shared_ptr<ItemData>> items_;
};
