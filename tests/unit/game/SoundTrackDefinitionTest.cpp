/*
 * Checks how a machine's sound set turns sound keys into file names and how the registry picks a
 * set for a machine. A lookup goes from the set's own names to generic ones, and a set without win
 * sounds borrows those of the current default. The registry holds one set per machine id, with id
 * 0 as the default. Random choices are predictable because the services' random source gives 0.5,
 * so an AssetGameServices is created first in every test.
 */
#include <gtest/gtest.h>

#include "SlotMachineSingleton.h"
#include "SoundTrackDefinition.h"
#include "SoundtrackDefinitions.h"
#include "support/AssetGameServices.h"

namespace {

using asset_testing::AssetGameServices;
using Names = std::vector<std::string>;

// Leaves the four named sounds and the non-win list empty, so only the win sounds and the link
// flag shape the result.
std::shared_ptr<SoundTrackDefinition> soundtrack(int machineId, Names wins = {}, bool linked = false) {
    return std::make_shared<SoundTrackDefinition>(machineId, "", "", "", "", std::move(wins), Names{},
                                                  linked);
}

TEST(SoundTrackDefinitionTest, TheDefaultSetAnswersWithGenericSoundsAndItsNineWins) {
    AssetGameServices services;
    const auto defaults = SoundtrackDefinitions::getInstance().getDefaultSoundtrack();
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->machineId, 0);
    EXPECT_EQ(defaults->winStrings,
              (Names{"win1", "win2", "win3", "win4", "win5", "win6", "win7", "win8", "win9"}));
    EXPECT_EQ(defaults->getSoundStringForSound("SOUND_MACHINE_BACKGROUND"), std::nullopt);
    // The default set answers these three keys with generic names, but background and no-win have
    // no generic sound and give nullopt.
    EXPECT_EQ(defaults->getSoundStringForSound("SOUND_PULL_HANDLE"), "handle_pull");
    EXPECT_EQ(defaults->getSoundStringForSound("SOUND_WHEEL_SPIN"), "wheel_spin");
    EXPECT_EQ(defaults->getSoundStringForSound("SOUND_WHEEL_STOP"), "wheel_stop");
    EXPECT_EQ(defaults->getSoundStringForSound("SOUND_NO_WIN"), std::nullopt);
    EXPECT_EQ(defaults->getSoundStringForSound("SOUND_UNKNOWN"), std::nullopt);
    EXPECT_EQ(defaults->getRandomNonWinString(), std::nullopt);
    // With nine names, 0.5 * 9 = 4.5 is cut to index 4, which is "win5".
    EXPECT_EQ(defaults->getRandomWinString(), "win5") << "the services' random source gives 0.5";
    EXPECT_EQ(SoundTrackDefinition::getGenericSoundStringForSound("SOUND_MACHINE_BACKGROUND"), std::nullopt);
}

TEST(SoundTrackDefinitionTest, NamesLoseTheirFirstMp3AndListTheOwnSoundsInOrder) {
    AssetGameServices services;
    const SoundTrackDefinition set(4, "pull.mp3", "", "spin.mp3.mp3", "stop", {"w1.mp3", "w2"}, {"sad.mp3"},
                                   false);
    EXPECT_EQ(set.getSoundStringForSound("SOUND_PULL_HANDLE"), "pull");
    // Only the first ".mp3" is removed, so "spin.mp3.mp3" becomes "spin.mp3".
    EXPECT_EQ(set.getSoundStringForSound("SOUND_WHEEL_SPIN"), "spin.mp3");
    EXPECT_EQ(set.getSoundStringForSound("SOUND_MACHINE_BACKGROUND"), std::nullopt);
    EXPECT_EQ(set.getSoundStringForSound("SOUND_NO_WIN"), "sad");
    // The empty background name is left out, and the rest keep the order of the constructor's
    // arguments.
    EXPECT_EQ(set.soundList, (Names{"pull", "spin.mp3", "stop", "w1", "w2", "sad"}));
    EXPECT_TRUE(set.canMatchAndPlaySound("w1", "w1"));
    EXPECT_FALSE(set.canMatchAndPlaySound("w1", "w2"));
    // Equal names are not enough: the sound must also be in the set's own list, and "handle_pull"
    // is only a generic name.
    EXPECT_FALSE(set.canMatchAndPlaySound("handle_pull", "handle_pull"));
}

TEST(SoundTrackDefinitionTest, WinSoundsFollowTheSymbolWhenLinked) {
    AssetGameServices services;
    const auto linked = soundtrack(5, {"a", "b", "c"}, true);
    // Positions count from 1, so 3 picks the third name. Both 0 and 4 fall outside the three names
    // and give nullopt instead of a random win.
    EXPECT_EQ(linked->getWinStringForItemPosition(3), "c");
    EXPECT_EQ(linked->getWinStringForItemPosition(4), std::nullopt);
    EXPECT_EQ(linked->getWinStringForItemPosition(0), std::nullopt);

    const auto unlinked = soundtrack(6, {"a", "b", "c"}, false);
    // Without the link the position is ignored: 0.5 * 3 = 1.5 picks index 1, "b", even for
    // position 9.
    EXPECT_EQ(unlinked->getWinStringForItemPosition(9), "b");

    const auto without = soundtrack(7);
    EXPECT_EQ(without->getWinStringForItemPosition(1), "win5") << "a random default win";
    EXPECT_EQ(without->getRandomWinString(), "win5");
}

TEST(SoundTrackDefinitionTest, SoundSetsFromTheReplyReadTheirFlagAndNeedAFile) {
    AssetGameServices services;
    // The flag is read by truthiness, so a non-empty string counts as true even when it says "no".
    const struct {
        nlohmann::json flag;
        bool linked;
    } flags[] = {{false, false}, {0, false}, {"", false}, {nullptr, false},
                 {true, true},   {1, true},  {"no", true}};
    for (const auto& c : flags) {
        nlohmann::json set = {{"wins", {"a.mp3", 2}}};
        // The null row stands for a reply without the key, which has to read as not linked.
        if (!c.flag.is_null()) {
            set["linked_wins"] = c.flag;
        }
        const auto built = SoundTrackDefinition::fromSoundSet(9, set);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->winSoundsMatchLines, c.linked) << c.flag.dump();
        // The number 2 in the list is turned into the text "2" instead of being dropped.
        EXPECT_EQ(built->winStrings, (Names{"a", "2"}));
    }
    // A set in which no file is named gives no object, and so does a null reply.
    EXPECT_EQ(SoundTrackDefinition::fromSoundSet(9, {{"pull", ""}, {"wins", nlohmann::json::array()}}),
              nullptr);
    EXPECT_EQ(SoundTrackDefinition::fromSoundSet(9, nullptr), nullptr);
    const auto full = SoundTrackDefinition::fromSoundSet(
        9, {{"pull", "p.mp3"}, {"background", "bg.mp3"}, {"wheel_spin", "s.mp3"}, {"wheel_stop", "t.mp3"}});
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->soundList, (Names{"p", "bg", "s", "t"}));
}

TEST(SoundtrackDefinitionsTest, ALaterSetForTheSameMachineReplacesTheEarlierAtTheEnd) {
    AssetGameServices services;
    auto& sets = SoundtrackDefinitions::getInstance();
    const auto first = soundtrack(3, {"x"});
    const auto other = soundtrack(4, {"y"});
    const auto second = soundtrack(3, {"z"});
    sets.addRemoteSoundtrack(first);
    sets.addRemoteSoundtrack(other);
    sets.addRemoteSoundtrack(second);
    // The three entries are the default, `other` and `second`; `first` was removed when `second`
    // arrived with the same id.
    ASSERT_EQ(sets.soundtracks().size(), 3u);
    EXPECT_EQ(sets.soundtracks().back(), second);
    EXPECT_EQ(sets.getSoundtrackByMachineId(3), second);

    EXPECT_EQ(sets.getSoundtrackByMachineId(99), sets.getDefaultSoundtrack());
    SlotMachineSingleton::getInstance().soundtrack = other;
    EXPECT_EQ(sets.getSoundtrackByMachineId(99), other) << "the open machine's set before the default";

    const auto newDefault = soundtrack(0, {"only"});
    // Id 0 replaces the default in the registry, so the size stays at three.
    sets.addRemoteSoundtrack(newDefault);
    EXPECT_EQ(sets.getDefaultSoundtrack(), newDefault);
    EXPECT_EQ(sets.soundtracks().size(), 3u);
    EXPECT_EQ(soundtrack(5)->getRandomWinString(), "only") << "a set without wins takes the new default's";
}

TEST(SoundtrackDefinitionsTest, ASetWithoutWinsTakesThePackagedDefaultsBeforeAndAfterAReset) {
    AssetGameServices services;
    // One object is kept through the whole test, which shows that the fallback is looked up at
    // each call and not stored when the set is built.
    const auto bare = soundtrack(5);
    EXPECT_EQ(bare->getRandomWinString(), "win5") << "no registry yet: the packaged default answers";
    SoundtrackDefinitions::getInstance().addRemoteSoundtrack(soundtrack(0, {"only"}));
    EXPECT_EQ(bare->getWinStringForItemPosition(1), "only");
    SoundtrackDefinitions::resetForTests();
    EXPECT_EQ(bare->getRandomWinString(), "win5");
    EXPECT_EQ(SoundtrackDefinitions::getInstance().getDefaultSoundtrack()->getRandomWinString(), "win5");
}

}  // namespace
