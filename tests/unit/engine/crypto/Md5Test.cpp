#include <gtest/gtest.h>

#include "engine/crypto/Md5.h"

namespace engine {
namespace {

// Digests computed outside the code with `printf '%s' TEXT | md5sum`.
TEST(Md5Test, MatchesKnownDigests) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("salt=abc"), "df2662b67b633531f8b75aaea2e14404");
    EXPECT_EQ(md5Hex("\xC3\xA9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
}

}  // namespace
}  // namespace engine
