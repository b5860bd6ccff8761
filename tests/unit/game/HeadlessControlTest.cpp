#include <gtest/gtest.h>

#include <string>

#include "HeadlessControl.h"
#include "engine/runtime/Settings.h"

namespace {

TEST(HeadlessControlTest, OnlyAPlainAddressOnThisMachineTakesOrders) {
    struct Case {
        std::string root;
        std::string url;  // empty: refused
    };
    // The host has to match as a whole: 127.0.0.1.example.com begins like the loopback address and
    // is still refused.
    const Case cases[] = {
        {"http://127.0.0.1:8787/control/", "http://127.0.0.1:8787/control/next-spin"},
        {"http://localhost:9000/control", "http://localhost:9000/control/next-spin"},
        {"", ""},
        {"https://127.0.0.1:8787/control/", ""},
        {"http://game.example.com/control/", ""},
        {"http://127.0.0.1.example.com/control/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        engine::Settings settings;
        if (!c.root.empty()) {
            settings.set(HeadlessControl::ROOT_SETTING, c.root);
        }
        std::string refusal;
        const auto url = HeadlessControl::controlUrl(settings, "next-spin", refusal);
        EXPECT_EQ(url.value_or(""), c.url);
        // A refusal text is given exactly when there is no URL.
        EXPECT_EQ(refusal.empty(), url.has_value());
    }
}

}  // namespace
