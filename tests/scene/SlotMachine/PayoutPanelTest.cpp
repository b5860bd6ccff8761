#include <gtest/gtest.h>

#include "SlotMachine/PayoutPanel.h"
#include "scene/SlotMachine/ReelFixture.h"

namespace {

struct PayoutPanelTest : ReelFixture {};

TEST_F(PayoutPanelTest, ItListsTheOrdinarySymbolsAndItsCloseButtonAsksTheOwner) {
    const auto machine = owner({10}, fullMachine());
    const auto panel = PayoutPanel::create(machine);
    stage->addChild(panel);
    EXPECT_EQ(panel->rowCount(), 6);

    // The close button sits centred at (width - 35, 30) of the 100-wide test background.
    tap(100.0f - 35.0f, 30.0f);
    EXPECT_EQ(machine->closePayoutPanelCalls, 1);
    panel->destroy();
}

}  // namespace
