/*
 * These tests run the machine asset checker from typing an id to closing the finished list. A
 * submitted id sends a request, the signed reply opens a CheckMachineList over the screen, and its
 * rows then fetch files from the content server. serveContent() plays that server from the
 * `content` map and answers 404 for the rest, while real decoding goes on in worker threads.
 * Results are therefore awaited with a condition and not with a fixed time. The rows are judged by
 * their child texts and red squares.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CheckMachineAssets/CheckMachineList.h"
#include "CheckMachineAssets/CheckMachineListItemImage.h"
#include "CheckMachineAssets/CheckMachineListItemSound.h"
#include "Game.h"
#include "GameConstants.h"
#include "dialogs/TimedDialog.h"
#include "engine/controls/Button.h"
#include "engine/controls/TextInput.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/text/TextField.h"
#include "interfaces/IState.h"
#include "states/CheckMachineState.h"
#include "support/GameTest.h"
#include "unit/engine/assets/AssetFixtures.h"

namespace {

using engine::testing::atlasXml;
using engine::testing::mp3Bytes;
using engine::testing::pngBytes;

// Looks at direct children only, in child order. The cast also accepts derived classes, so asking
// for Quad returns the images as well.
template <class T>
std::vector<std::shared_ptr<T>> childrenOf(const engine::DisplayObjectContainer& parent) {
    std::vector<std::shared_ptr<T>> found;
    for (int i = 0; i < parent.numChildren(); ++i) {
        if (auto child = std::dynamic_pointer_cast<T>(parent.childAt(i))) {
            found.push_back(child);
        }
    }
    return found;
}

std::vector<std::string> textsOf(const engine::DisplayObjectContainer& row) {
    std::vector<std::string> texts;
    for (const auto& field : childrenOf<engine::TextField>(row)) {
        texts.push_back(field->text());
    }
    return texts;
}

// The red "missing" squares of a row (pictures are quads too, so they are told apart).
std::size_t redMarks(const engine::DisplayObjectContainer& row) {
    std::size_t count = 0;
    for (const auto& quad : childrenOf<engine::Quad>(row)) {
        // Adds 1 for a quad that is not an image and has the red of a missing file. A row with its
        // face, one thumbnail and one red square thus counts 1.
        count += !dynamic_cast<engine::Image*>(quad.get()) && quad->color() == CheckMachineListItem::kRed;
    }
    return count;
}

// Compares whole texts, so "60x60" is not found inside a longer label.
bool hasText(const engine::DisplayObjectContainer& row, const std::string& text) {
    const auto texts = textsOf(row);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The checker as the game enters it, with real decoding for what the content server sends.
struct CheckMachineStateTest : GameTest {
    CheckMachineStateTest() : GameTest({.testPackagedSet = true, .assetLoaders = true}) {
        addPicture("result_bg", 280, 51);  // the packaged row face's size, so the rows have their height
        stage->addChild(game);
        // The list of entered states also records the way back to the admin menu, for which
        // nothing is built here.
        game->setStateFactory([this](int state, Game& owner) -> std::shared_ptr<IState> {
            entered.push_back(state);
            return state == Game::ADMIN_CHECK_MACHINE_STATE ? CheckMachineState::create(owner) : nullptr;
        });
        game->changeState(Game::ADMIN_CHECK_MACHINE_STATE);
    }
    // Ends the game while the members that its factory callback writes to are still alive.
    ~CheckMachineStateTest() override { game->destroy(); }

    // Valid while the checker is the current state, as the cast is dereferenced without a check.
    CheckMachineState& screen() const { return *dynamic_cast<CheckMachineState*>(game->currentState()); }

    // The machine ids asked for, in the order they were sent. Requests without that field, such as
    // the content fetches, are passed over, so the result does not depend on how many files were
    // loaded.
    std::vector<std::string> requestedIds() const {
        std::vector<std::string> ids;
        for (const auto& request : http.requests()) {
            if (request.field("machine_id")) {
                ids.push_back(*request.field("machine_id"));
            }
        }
        return ids;
    }

    // Answers every content fetch from `content` (by address without its "?v=" value), 404 else,
    // until `done` (decoding runs on worker threads).
    void serveContent(const std::function<bool()>& done) {
        drainUntil([&] {
            for (const auto id : http.pending()) {
                const std::string url = http.find(id)->url;
                // Cuts the address at "?v=". When that part is absent, find() returns npos and
                // substr() keeps the whole address, so both forms lead to the same key.
                const auto file = content.find(url.substr(0, url.find("?v=")));
                if (file == content.end()) {
                    http.fail(id, {404, "HTTP 404"});
                } else {
                    http.respond(id, file->second);
                }
            }
            // A short step after each round of answers lets the rows take them in before the
            // condition is asked; requests sent meanwhile are answered in the next round.
            advance(0.02);
            return done();
        });
    }

    // The address of a file in the folder of machine 2, the id these tests submit.
    std::string at(const std::string& file) const { return GameConstants::STATIC_ROOT() + "2/" + file; }

    std::shared_ptr<Game> game = Game::create();
    std::vector<int> entered;
    // The gaps are as deliberate as the files. "bg" is in both atlases and has an -hd picture but
    // no -ipadhd one, so its row must end with exactly one red square. "ankh" is in the sd atlas
    // only and has just the -ipadhd picture. Of the sounds, only pull.mp3 exists. Removing or
    // adding an entry changes the counts expected below.
    std::map<std::string, std::string> content = {
        {at("spritesheet-sd.png"), pngBytes(64, 32)},
        {at("spritesheet-sd.xml"), atlasXml("spritesheet-sd.png", {"bg", "ankh"}, 30)},
        {at("spritesheet-hd.png"), pngBytes(128, 64)},
        {at("spritesheet-hd.xml"), atlasXml("spritesheet-hd.png", {"bg"}, 60)},
        {at("bg-hd.png"), pngBytes(96, 64)},
        {at("ankh-ipadhd.png"), pngBytes(40, 40)},
        {at("sounds/pull.mp3"), mp3Bytes(0.05)},
    };
};

TEST_F(CheckMachineStateTest, GoAsksForTheLeadingNumberAndAnIdBeyond32BitsIsRefused) {
    // The field receives its focus after a delay, so the clock is moved just past it first.
    advance(CheckMachineState::kFocusDelay + 0.02);
    EXPECT_TRUE(screen().input()->hasFocus());
    EXPECT_EQ(screen().input()->text(), "2");
    screen().submit();
    EXPECT_FALSE(screen().goButton()->enabled()) << "until the reply";
    EXPECT_TRUE(screen().input()->isEnabled());
    // Parsing takes the digits at the front and drops the rest, so "12ab" asks for machine 12.
    screen().input()->setText("12ab");
    screen().submit();  // Enter while a request is pending sends another
    EXPECT_EQ(requestedIds(), (std::vector<std::string>{"2", "12"}));

    // This number is far above 2147483647, the largest signed 32-bit value, so it is refused
    // before a request is made.
    screen().input()->setText("99999999999");
    screen().submit();
    EXPECT_EQ(requestedIds().size(), 2u) << "nothing sent for it";
    const auto toast = childrenOf<TimedDialog>(screen());
    ASSERT_EQ(toast.size(), 1u);
    EXPECT_EQ(toast.front()->messageField()->text(), "Error Loading Asset List");
    // Go is usable again after the refusal, although the two earlier requests were left without an
    // answer.
    EXPECT_TRUE(screen().goButton()->enabled());
}

TEST_F(CheckMachineStateTest, AFailedListShowsTheToastAndGivesTheFieldBackItsFocus) {
    screen().submit();
    // The reply is properly signed but carries an error, so this follows the path of a server
    // refusal and not that of a bad signature.
    http.respondNext(signedReply({{"error", 1}, {"code", 1010}, {"message", "not an administrator"}}));
    advance(0.02);
    EXPECT_TRUE(childrenOf<CheckMachineList>(screen()).empty());
    ASSERT_EQ(childrenOf<TimedDialog>(screen()).size(), 1u);
    EXPECT_TRUE(screen().goButton()->enabled());
    EXPECT_TRUE(screen().input()->hasFocus());
}

TEST_F(CheckMachineStateTest, TheListChecksEachFileOnTheServerAndInBothAtlasesThenCloses) {
    screen().submit();
    // Three items are sent: a picture, an atlas page and a path that climbs out of its folder with
    // "..". The list adds two image rows of its own ahead of them, so the items stand at rows 2, 3
    // and 4. The sound set names two sounds, yet five sound rows follow from row 5 on.
    http.respondNext(signedReply({{"machine_id", 2},
                                  {"items", {"2/ankh.png", "2/spritesheet-hd.png", "2/../1/bg.png"}},
                                  {"sound_set", {{"pull", "pull.mp3"}, {"wins", {"win_1.mp3"}}}}}));
    advance(0.02);
    const auto lists = childrenOf<CheckMachineList>(screen());
    ASSERT_EQ(lists.size(), 1u);
    const auto list = lists.front();
    // A cast to a reference throws when the row has another type, so a changed row order fails
    // here at once and not in the wait below.
    const auto& bg = dynamic_cast<CheckMachineListItemImage&>(*list->menuItems()[1]);
    const auto& pull = dynamic_cast<CheckMachineListItemSound&>(*list->menuItems()[5]);
    // Waits for the slowest results the checks rely on: the hd atlas region, the iOS picture, the
    // one missing variant and the decoded sound. Without an open audio device the sound cannot
    // load, so it is left out of the condition, or the wait would not end.
    serveContent([&] {
        return hasText(bg, "60x60") && hasText(bg, "96x64") && redMarks(bg) == 1 &&
               (pull.isLoaded() || !audioDevice->isOpen());
    });

    const auto& rows = list->menuItems();
    ASSERT_EQ(rows.size(), 5u + 5u);
    // sd region 30 points; hd region 60 pixels at scale 2 is 30 points, labelled doubled; the iOS
    // variant by its pixels; the iPad variant is missing.
    EXPECT_TRUE(hasText(bg, "30x30"));
    EXPECT_TRUE(hasText(bg, "60x60"));
    EXPECT_TRUE(hasText(bg, "96x64"));
    EXPECT_EQ(redMarks(bg), 1u) << "one red square, for ipad hd";
    // Every text stands on the face, above its rim, and no thumbnail covers the path.
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& row = dynamic_cast<CheckMachineListItemImage&>(*list->menuItems()[i]);
        const auto fields = childrenOf<engine::TextField>(row);
        // Finds the field that shows the path by comparing it with the row's own source address,
        // as the other fields of the row hold size or place labels.
        const auto path = std::find_if(fields.begin(), fields.end(),
                                       [&](const auto& field) { return field->text() == row.sourceUrl(); });
        ASSERT_NE(path, fields.end()) << row.sourceUrl();
        const engine::Rectangle pathBox = (*path)->getBounds(&row);
        for (const auto& field : fields) {
            EXPECT_LE(field->getBounds(&row).bottom(), row.textBottom())
                << "\"" << field->text() << "\" runs onto the rim of " << row.sourceUrl();
        }
        for (const auto& picture : childrenOf<engine::Image>(row)) {
            // The row's face is an image too and lies under all of the text, so it is excused. For
            // other pictures an intersection without width or height means that they do not touch
            // the path.
            const engine::Rectangle overlap = picture->getBounds(&row).intersection(pathBox);
            EXPECT_TRUE(picture == row.background() || overlap.width <= 0 || overlap.height <= 0)
                << row.sourceUrl() << " is covered";
        }
    }

    // The server does hold a 40x40 picture for this item, so the missing label comes from the path
    // and not from a missing file.
    const auto& ankh = *rows[2];
    EXPECT_FALSE(hasText(ankh, "40x40")) << "size labels only on bg paths";
    const auto& sheet = *rows[3];
    EXPECT_TRUE(hasText(sheet, "flash hd"));
    EXPECT_TRUE(hasText(sheet, "flash sd"));
    const auto& unsafe = *rows[4];
    EXPECT_EQ(redMarks(unsafe), 2u) << "refused: both places red, nothing fetched";
    // Goes through every request made so far, which shows that the climbing path was stopped
    // before it reached the network.
    for (const auto& request : http.requests()) {
        EXPECT_EQ(request.url.find(".."), std::string::npos) << request.url;
    }

    EXPECT_EQ(pull.isLoaded(), audioDevice->isOpen()) << "without a sound device no sound decodes";
    // The reply has no entry for this sound, yet its row is there and says so in words.
    const auto& spin = dynamic_cast<CheckMachineListItemSound&>(*rows[7]);
    EXPECT_EQ(spin.soundType(), "wheel_spin");
    EXPECT_TRUE(hasText(spin, "not specified"));
    EXPECT_FALSE(hasText(spin, "undefined"));

    // Weak pointers watch the rows without keeping them. The test itself still holds the list, so
    // the rows can expire only if closing makes the list let go of them.
    std::vector<std::weak_ptr<CheckMachineListItem>> gone(rows.begin(), rows.end());
    const std::weak_ptr<CheckMachineList> weakList = list;
    list->dismissDialog();
    // Gives the closing movement time to end, after which the list must be off the screen.
    advance(0.5);
    EXPECT_TRUE(childrenOf<CheckMachineList>(screen()).empty());
    for (const auto& row : gone) {
        EXPECT_TRUE(row.expired());
    }
    EXPECT_TRUE(screen().goButton()->enabled()) << "the entry screen is usable again";
}

TEST_F(CheckMachineStateTest, ClosingWhileDownloadsRunReleasesEveryRowAndTheBackButtonLeads111) {
    screen().submit();
    http.respondNext(
        signedReply({{"machine_id", 2}, {"items", {"2/ankh.png"}}, {"sound_set", {{"pull", "pull.mp3"}}}}));
    advance(0.02);
    const auto list = childrenOf<CheckMachineList>(screen()).front();
    // Closes the list before one content request has been answered, so the answers given next
    // arrive for rows the list no longer holds.
    list->dismissDialog(false);
    // The condition is asked after each round, so requests that an answer sets off are served too
    // before the loop ends.
    serveContent([&] { return http.pending().empty(); });  // late answers land nowhere
    EXPECT_TRUE(list->menuItems().empty());

    const auto bounds = screen().backButton()->getBounds(stage.get());
    tap(bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f);
    EXPECT_EQ(entered.back(), Game::ADMIN_STATE);
}

}  // namespace
