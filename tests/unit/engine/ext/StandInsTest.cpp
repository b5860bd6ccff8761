/*
 * Starts the logging versions of the ad network and the analytics and checks what their log lines
 * reveal.
 */
#include <gtest/gtest.h>

#include "engine/ext/AdNetwork.h"
#include "engine/ext/Analytics.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

TEST(StandInsTest, TheyLogTheStartButNeverTheSignatureOrTheKey) {
    LogCapture log;
    LoggingAdNetwork ads;
    LoggingAnalytics analytics;
    EXPECT_TRUE(ads.isSupported());
    ads.start("0123456789abcdef01234567", "secret-signature-0123456789abcdef0123");
    analytics.setApiKey("ABCDEFGHIJ0123456789");
    analytics.startSession();

    EXPECT_TRUE(log.contains("0123456789abcdef01234567"));
    EXPECT_TRUE(log.contains("session started"));
    // Looks for the beginning only, so a shortened signature in the log would fail too.
    EXPECT_FALSE(log.contains("secret-signature"));
    EXPECT_FALSE(log.contains("ABCDEFGHIJ0123456789"));
}

}  // namespace
}  // namespace engine
