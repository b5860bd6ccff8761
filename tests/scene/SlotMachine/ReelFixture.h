#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SlotMachine/ItemData.h"
#include "SlotMachine/StandInSlotMachine.h"
#include "support/GameTest.h"

// A machine world for the reel window and the machine's controls: the packaged pictures they
// name at their real sizes, symbol pictures for ids 1 to 9 ("s1" to "s9") and a stand-in owner.
// The random source answers 0, so every strip keeps the symbol list's order.
struct ReelFixture : GameTest {
    static constexpr double kFrame = 1.0 / 60.0;

    ReelFixture() {
        addPicture("reel_frame", 243.0f, 216.0f);
        addPicture("blank", 8.0f, 8.0f);
        addPicture("chestreel", 140.0f, 128.0f);
        addPicture("chestreel_open", 140.0f, 128.0f);
        addPicture("button_blank_260", 260.0f, 44.0f);
        addPicture("button_close", 36.0f, 36.0f);
        addPicture("sound_on", 32.0f, 32.0f);
        addPicture("sound_off", 32.0f, 32.0f);
        addPicture("scale_white_rounded_20", 22.0f, 22.0f);
        for (int id = 1; id <= 9; ++id) {
            addPicture("s" + std::to_string(id), 60.0f, 60.0f);
        }
        setRandomDraws({0.0});
    }

    enum Kind { Ordinary, Scatter, Minigame, WinOnly };

    static std::shared_ptr<ItemData> symbol(int id, Kind kind = Ordinary) {
        auto item = std::make_shared<ItemData>(1, id, "s" + std::to_string(id) + ".png", std::nullopt,
                                               kind == Scatter, kind == Minigame, kind == WinOnly);
        item->setRelativeDatabasePosition(id);
        return item;
    }

    // Ordinary 1 to 6, then a scatter (7), a minigame (8) and a chest (9).
    static std::vector<std::shared_ptr<ItemData>> fullMachine() {
        std::vector<std::shared_ptr<ItemData>> items;
        for (int id = 1; id <= 6; ++id) {
            items.push_back(symbol(id));
        }
        items.push_back(symbol(7, Scatter));
        items.push_back(symbol(8, Minigame));
        items.push_back(symbol(9, WinOnly));
        return items;
    }

    std::shared_ptr<StandInSlotMachine> owner(std::vector<std::int64_t> bets,
                                              std::vector<std::shared_ptr<ItemData>> items = {}) {
        return std::make_shared<StandInSlotMachine>(std::move(bets), std::move(items));
    }

    void frame() { advance(kFrame); }
};
