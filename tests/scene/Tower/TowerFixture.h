/*
 * Builds a tower map on the test stage and records what it reports to its owner. The constructor
 * registers pictures and a signed-in player, and a test may change UserInfo after that but before
 * build(). The static helpers describe floors and machines; build() turns them into a map that is
 * still locked, and buildLive() goes on through the first zoom to the unlock. The owner's
 * callbacks write into the fixture, lock the map after a pick and run the culling pass when the
 * view moves.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Tower/ConstructionMan.h"
#include "Tower/FloorInfo.h"
#include "Tower/MapState.h"
#include "Tower/MapStateDelegate.h"
#include "UserInfo.h"
#include "support/GameTest.h"

// A map on the test stage with a recording owner. The packaged pictures have the packaged sizes;
// without a renderer every machine picture fails to load, and the stand-in stays.
class TowerFixture : public GameTest {
protected:
    // Counts and last values as the callbacks deliver them; build() makes a fresh one, so the
    // counts start at zero for each map.
    struct Owner : MapStateDelegate {
        int readyCount = 0;
        int lockChanges = 0;
        std::vector<std::int64_t> selected;
        std::shared_ptr<engine::Sprite> picture;
        float mapX = 0, mapY = 0, scale = 0;
        int reports = 0;
    };

    explicit TowerFixture(game_testing::WorldOptions options = {}) : GameTest(std::move(options)) {
        const std::pair<const char*, std::pair<float, float>> sizes[] = {
            {"tower_background", {560, 420}},
            {"tower_foreground", {560, 90}},
            {"floor_0", {410, 150}},
            {"floor_construction", {410, 150}},
            {"blank_square", {16, 16}},
            {"title", {200, 84}},
            {"lobby_holder", {120, 130}},
            {"machine_icon_bg_silver", {170, 180}},
            {"machine_icon_bg_mask", {170, 180}},
            {"star_full", {40, 40}},
            {"star_empty", {40, 40}},
            {"star_large", {80, 80}},
            {"arrow", {44, 56}},
            {"fountain_nozzle", {36, 30}},
            {"fountain_particle", {16, 16}},
            {"man_waiting", {84, 104}},
            {"man_sitting", {84, 104}},
            {"man_empty", {84, 104}},
            {"man_thumbs_up", {84, 104}},
            {"man_plans_rolled", {84, 104}},
            {"man_plans_unrolled", {84, 104}},
            {"man_holding", {84, 104}},
            {"man_cheer", {84, 104}},
            {"man_megaphone", {84, 104}},
            {"man_dash", {84, 104}},
            {"floor_hook", {40, 360}},
            {"floor_loop_back", {30, 30}},
            {"floor_loop_front", {30, 30}},
            {"cloud_5", {150, 70}},
            {"button_blank", {100, 36}}};
        for (const auto& [name, size] : sizes) {
            addPicture(name, size.first, size.second);
        }
        // Numbered pictures end at 15, so a higher floor has to reuse one of them.
        for (int n = 1; n <= 15; ++n) {
            addPicture("floor_" + std::to_string(n), 410, 150);
        }
        UserInfo::getInstance().setPlayerId("7");
        UserInfo::getInstance().setTopFloorReached(1000);  // no delivery unless a test asks
        UserInfo::getInstance().creditBalance = 5000;
    }
    // The map is destroyed while the owner and the stage still exist.
    ~TowerFixture() override {
        if (map) {
            map->destroy();
        }
    }

    static MachineInfo machine(std::int64_t id, int starCount = 0) {
        return MachineInfo(id, 0, 0, 0, starCount, false, false, false);
    }
    static FloorInfo floor(std::int64_t number, std::vector<MachineInfo> machines, bool locked = false,
                           int starsRequired = 0) {
        return FloorInfo(number, std::move(machines), locked, starsRequired);
    }
    // Floors 1..count, unlocked, each with `perFloor` machines numbered from floor × 10.
    static std::vector<FloorInfo> tower(int count, int perFloor = 3) {
        std::vector<FloorInfo> floors;
        for (int n = 1; n <= count; ++n) {
            std::vector<MachineInfo> machines;
            for (int i = 0; i < perFloor; ++i) {
                machines.push_back(machine(n * 10 + i));
            }
            // Each floor asks for three stars per number, so floor 2 carries 6. The delivery tests
            // rely on these values.
            floors.push_back(floor(n, machines, false, n * 3));
        }
        return floors;
    }

    // Builds the map where the lobby puts it, and lets the pictures settle.
    void build(const std::vector<FloorInfo>& floors) {
        owner = std::make_shared<Owner>();
        // The callbacks are set before the map is created, so reports made during creation are not
        // lost. They capture the fixture and not the shared pointer, which avoids the owner
        // keeping itself alive.
        owner->towerReady = [this] { ++owner->readyCount; };
        owner->onTouchLockedChanged = [this] { ++owner->lockChanges; };
        owner->onMapViewPortChanged = [this](float x, float y, float s) {
            owner->mapX = x;
            owner->mapY = y;
            owner->scale = s;
            ++owner->reports;
            // The pointer is still empty while the first create() runs, so a report from inside it
            // has to skip culling.
            if (map) {
                map->updateFloorVisibility();
            }
        };
        owner->roomSelected = [this](const MachineInfo& chosen, std::shared_ptr<engine::Sprite> picture) {
            owner->selected.push_back(chosen.machineId);
            owner->picture = std::move(picture);
            // After a pick the map stays locked, so a second tap in the same test selects nothing
            // unless the test unlocks it.
            map->lockTouch();
        };
        map = MapState::create(owner, floors);
        // The bottom of the 320 high stage; floors have negative y and so rise from there.
        map->setY(320);
        stage->addChild(map);
        advance(0.1);
    }
    // Ready, first zoom over, touch unlocked.
    void buildLive(const std::vector<FloorInfo>& floors) {
        build(floors);
        map->initialTowerZoom(1.5);
        // Covers the 1.5 s zoom and the unlock 0.1 s later. With a delivery or the introduction
        // pending the map would still be locked.
        advance(2.0);
    }

    // A finger on the builder's button, wherever the floor he stands on has him.
    void pressBuilderButton(const std::shared_ptr<ConstructionMan>& builder) {
        // A failed assertion here leaves this helper alone; the calling test carries on.
        ASSERT_NE(builder, nullptr);
        ASSERT_NE(builder->button(), nullptr);
        const engine::Rectangle bounds = builder->button()->getBounds(nullptr);
        tap(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }

    // Declared before the map, so it is released after it.
    std::shared_ptr<Owner> owner;
    std::shared_ptr<MapState> map;
};
