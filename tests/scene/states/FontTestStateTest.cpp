/*
 * These tests check the font test screen by its geometry, not by its pixels. fields() gathers the
 * text fields in child order, three to a row, and the tests rely on that order as well as on later
 * children being drawn over earlier ones. The Menu button is then tapped to see that the lobby is
 * entered. The factory builds no lobby, so the transition is read from `entered`.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/text/TextField.h"
#include "interfaces/IState.h"
#include "states/FontTestState.h"
#include "support/Contrast.h"
#include "support/GameTest.h"

namespace {

// The font test as the game enters it, with a lobby that only writes down that it was built.
struct FontTestStateTest : GameTest {
    FontTestStateTest() {
        stage->addChild(game);
        game->setStateFactory([this](int state, Game& owner) -> std::shared_ptr<IState> {
            entered.push_back(state);
            return state == Game::FONT_TEST_STATE ? FontTestState::create(owner) : nullptr;
        });
        game->changeState(Game::FONT_TEST_STATE);
    }
    // The factory callback captures this fixture, so the game is ended before the fixture's
    // members go.
    ~FontTestStateTest() override { game->destroy(); }

    FontTestState& screen() const { return *dynamic_cast<FontTestState*>(game->currentState()); }

    // Direct text children only, in the order they were added: for each row the right-aligned
    // sample, the centred sample, then the font's name.
    std::vector<std::shared_ptr<engine::TextField>> fields() const {
        std::vector<std::shared_ptr<engine::TextField>> found;
        for (int i = 0; i < screen().numChildren(); ++i) {
            if (auto field = std::dynamic_pointer_cast<engine::TextField>(screen().childAt(i))) {
                found.push_back(field);
            }
        }
        return found;
    }

    std::shared_ptr<Game> game = Game::create();
    std::vector<int> entered;
};

TEST_F(FontTestStateTest, EightRowsEachWithTwoSamplesAndTheFontsNameOnTheGauge) {
    const auto all = fields();
    // An assertion and not an expectation, because the loop below indexes up to 23 and must not
    // run on a shorter list.
    ASSERT_EQ(all.size(), 8u * 3u);
    for (std::size_t row = 0; row < 8; ++row) {
        // Row 7, for instance, uses fields 21, 22 and 23.
        const auto& rightAligned = all[row * 3];
        const auto& centred = all[row * 3 + 1];
        const auto& name = all[row * 3 + 2];
        const std::string font(FontTestState::kFontRows[row]);
        EXPECT_EQ(name->text(), font);
        // Rows stand 25 points apart from the top, so row 3 is at 75 and row 7 at 175.
        EXPECT_FLOAT_EQ(name->y(), 25.0f * static_cast<float>(row));
        // The test world has no "CandalShadowStrokeSmall": its row says so in both boxes.
        const std::string sample = font == "CandalShadowStrokeSmall" ? "n/a" : "TEET";
        EXPECT_EQ(rightAligned->text(), sample) << font;
        EXPECT_EQ(centred->text(), sample) << font;
        EXPECT_EQ(rightAligned->horizontalAlign(), engine::HorizontalAlign::Right);
        EXPECT_EQ(centred->horizontalAlign(), engine::HorizontalAlign::Center);
        // It is the middle of the box that must meet the gauge line, so the box may change its
        // width as long as it moves with it.
        EXPECT_FLOAT_EQ(centred->x() + centred->boxWidth() / 2.0f, FontTestState::kGaugeLine);
    }
    // The Helvetica entry appears twice in the table; its second row must be drawn in full and not
    // dropped as a duplicate.
    EXPECT_EQ(all[21]->text(), "TEET");
    EXPECT_FLOAT_EQ(all[23]->y(), 175.0f) << "the repeated Helvetica row is the eighth";
}

TEST_F(FontTestStateTest, EveryTextReadsOnWhateverLiesBeneathIt) {
    // Each text against every plain rectangle drawn before it that its box overlaps: the ground,
    // the gauge's stripes.
    std::size_t checked = 0;
    for (int i = 0; i < screen().numChildren(); ++i) {
        const auto text = std::dynamic_pointer_cast<engine::TextField>(screen().childAt(i));
        if (!text) {
            continue;
        }
        const engine::Rectangle box = text->getBounds(&screen());
        // Children are drawn in order, so only those with a lower index can lie beneath this text.
        for (int j = 0; j < i; ++j) {
            const auto* under = dynamic_cast<const engine::Quad*>(screen().childAt(j).get());
            const engine::Rectangle overlap =
                under ? under->getBounds(&screen()).intersection(box) : engine::Rectangle{};
            // A child that is not a quad gives an empty rectangle and is skipped here. Images are
            // quads too, but their colour says nothing about the pixels they show, so they are
            // left out.
            if (dynamic_cast<const engine::Image*>(under) || overlap.width <= 0 || overlap.height <= 0) {
                continue;
            }
            ++checked;
            EXPECT_GE(contrast_check::contrast(text->color(), under->color()), 4.5)
                << "\"" << text->text() << "\" over 0x" << std::hex << under->color();
        }
    }
    // With 24 texts over one ground the count would be 24; asking for more proves that stripes
    // were compared too and that the loop did not pass by finding nothing.
    EXPECT_GT(checked, 8u * 3u) << "every text lies on the ground at least, and the centred ones on stripes";
}

TEST_F(FontTestStateTest, MenuLeadsToTheLobby) {
    engine::Button* menu = nullptr;
    // Takes the first button among the children and stops there; the caption check below confirms
    // that it is the right one.
    for (int i = 0; i < screen().numChildren() && menu == nullptr; ++i) {
        menu = dynamic_cast<engine::Button*>(screen().childAt(i).get());
    }
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->text(), "Menu");
    const auto bounds = menu->getBounds(stage.get());
    EXPECT_NEAR(bounds.x, 10.0f, 0.01f);
    tap(bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f);
    EXPECT_EQ(entered, (std::vector<int>{Game::FONT_TEST_STATE, Game::LOBBY_STATE}));
}

}  // namespace
