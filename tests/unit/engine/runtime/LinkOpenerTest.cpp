/*
 * Feeds a table of links to LinkOpener in its recording mode and checks that the static test, the
 * result of open and the list of recorded links agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/LinkOpener.h"
#include "engine/runtime/Log.h"

namespace {

TEST(LinkOpenerTest, OnlyPlainHttpsLinksWithAHostAreOpened) {
    // The scheme has to be lower-case https and a host must follow. User names before the host,
    // spaces and control characters such as 0x7f are refused too.
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://apps.example.com/details?id=com.vantorra.tower", true},
        {"https://apps.example.com", true},
        {"http://apps.example.com/details", false},
        {"market://details?id=com.vantorra.tower", false},
        {"HTTPS://apps.example.com/", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@evil.example/", false},
        {"https://apps.example.com/a b", false},
        {"https://apps.example.com/\n", false},
        {"https://apps.example.com/\x7f", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    engine::LogCapture log;
    engine::LinkOpener opener(engine::LinkOpener::Mode::Record);
    std::size_t recorded = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(engine::LinkOpener::isOpenable(c.url), c.openable);
        EXPECT_EQ(opener.open(c.url), c.openable);
        recorded += c.openable ? 1 : 0;
        // Stops the test on a wrong size, since back() on an empty list below would be undefined.
        ASSERT_EQ(opener.opened().size(), recorded);
        if (c.openable) {
            EXPECT_EQ(opener.opened().back(), c.url);
        }
    }
    EXPECT_TRUE(log.contains("recorded the link https://apps.example.com"));
    EXPECT_TRUE(log.contains("refused to open a link"));
}

}  // namespace
