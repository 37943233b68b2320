#include "Runtime/Foundation/Utilities/PathUtility.h"

#include <gtest/gtest.h>

TEST(PathUtility, JoinPathPutsOneSlashAtTheSeam)
{
    const char* cases[][3] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"},      {"", "b", "b"},         {"a", "", "a"},
        {"a//", "//b", "a///b"}, {"a/", "b", "a/b"}, {"a", "/b", "a/b"},     {"/", "/", "/"},
        {"", "", ""},        {"/data", "x/y", "/data/x/y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JoinPath(c[0], c[1]), c[2]) << "'" << c[0] << "' + '" << c[1] << "'";
}

TEST(PathUtility, ExtensionsBelongToTheLastComponent)
{
    struct Case
    {
        const char* path;
        const char* extension;
        const char* without;
    };
    const Case cases[] = {
        {"dir.old/file", "", "dir.old/file"}, {"x.tar.gz", "gz", "x.tar"}, {"a/b.txt", "txt", "a/b"},
        {"noext", "", "noext"},               {"a/.hidden", "hidden", "a/"}, {"trail.", "", "trail"},
        {"", "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PathExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(PathWithoutExtension(c.path), c.without) << c.path;
    }
    EXPECT_EQ(PathWithExtension("a/b", "png"), "a/b.png");
    EXPECT_EQ(PathWithExtension("a/b", ""), "a/b");
}

TEST(PathUtility, LastComponentSplitsAtTheLastSlash)
{
    const char* cases[][3] = {
        {"a/b/c", "c", "a/b"}, {"c", "c", ""}, {"a/b/", "", "a/b"}, {"/a", "a", ""}, {"", "", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(PathLastComponent(c[0]), c[1]) << c[0];
        EXPECT_EQ(PathDeleteLastComponent(c[0]), c[2]) << c[0];
    }
}
