#include "Kits/Host/HostSha1.h"

#include <gtest/gtest.h>

#include <string>

TEST(HostSha1, GivesFortyLowerCaseDigitsOfTheDigest)
{
    const std::string text = "abc";
    EXPECT_EQ(Sha1Hex(text.data(), text.size()), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha1Hex(nullptr, 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    const std::string url = "http://127.0.0.1/bundles/level.kesto?v=\xff\x01";
    const std::string hex = Sha1Hex(url.data(), url.size());
    ASSERT_EQ(hex.size(), 40u);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
}
