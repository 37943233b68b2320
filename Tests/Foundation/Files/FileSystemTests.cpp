#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Foundation/Files/FileSystem.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

TEST(FileSystem, IgnoredNames)
{
    const char* ignored[] = {"", ".hidden", "cvs", "CVS", "CvS", "backup~", "file.TMP", ".tmp", "a.tmp"};
    const char* kept[] = {"tmp", "cvs2", "file.tmpx", "visible", "tmp~x", "xcvs"};
    for (const char* name : ignored)
        EXPECT_TRUE(IsIgnoredFileName(name, std::strlen(name))) << name;
    for (const char* name : kept)
        EXPECT_FALSE(IsIgnoredFileName(name, std::strlen(name))) << name;
}

TEST(FileSystem, TestsAndCreation)
{
    TemporaryDirectory folder;
    folder.WriteFile("file", "x");
    ASSERT_EQ(symlink((folder / "file").c_str(), (folder / "link").c_str()), 0);
    EXPECT_TRUE(IsRegularFile(folder / "file"));
    EXPECT_TRUE(IsRegularFile(folder / "link")) << "links are followed";
    EXPECT_FALSE(IsDirectory(folder / "file"));
    EXPECT_TRUE(IsDirectory(folder.Path()));
    EXPECT_FALSE(IsRegularFile(folder / "missing"));

    EXPECT_TRUE(CreateDirectory(folder / "dir"));
    EXPECT_TRUE(IsDirectory(folder / "dir"));
    struct stat status{};
    ASSERT_EQ(stat((folder / "dir").c_str(), &status), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0755u & ~mask);
    EXPECT_TRUE(CreateDirectory(folder / "dir"));
    EXPECT_FALSE(CreateDirectory(folder / "file"));
    EXPECT_FALSE(CreateDirectory(folder / "missing/child"));

    const std::string saved = GetBaseDirectory();
    SetBaseDirectory(folder.Path());
    EXPECT_TRUE(IsRegularFile("file"));
    EXPECT_TRUE(CreateDirectory("relative"));
    EXPECT_TRUE(IsDirectory(folder / "relative"));
    // Renaming takes its paths as given, not against the base directory.
    EXPECT_FALSE(RenameFile("file", "renamed"));
    EXPECT_TRUE(RenameFile(folder / "file", folder / "renamed"));
    EXPECT_TRUE(IsRegularFile("renamed"));
    SetBaseDirectory(saved);
}

TEST(FileSystem, ListingIsSortedJoinedAndFiltered)
{
    TemporaryDirectory folder;
    for (const char* name : {"b", "a", ".hidden", "old~", "x.tmp", "CVS", "c.txt"})
        folder.WriteFile(name, "");
    ASSERT_TRUE(CreateDirectory(folder / "sub"));

    std::set<std::string> entries = {folder / "a"}; // already present: held once
    ASSERT_TRUE(ListDirectory(folder.Path(), entries));
    EXPECT_EQ(entries, (std::set<std::string>{folder / "a", folder / "b", folder / "c.txt", folder / "sub"}));

    const std::string saved = GetBaseDirectory();
    SetBaseDirectory(folder.Path());
    std::set<std::string> relative;
    ASSERT_TRUE(ListDirectory("", relative));
    EXPECT_EQ(relative, (std::set<std::string>{"a", "b", "c.txt", "sub"}));
    SetBaseDirectory(saved);

    std::set<std::string> none;
    EXPECT_FALSE(ListDirectory(folder / "missing", none));
    EXPECT_FALSE(ListDirectory(folder / "a", none));
    EXPECT_TRUE(none.empty());
}

TEST(FileSystem, DeleteRecursivelyRemovesLinksNotTheirTargets)
{
    TemporaryDirectory folder;
    ASSERT_TRUE(CreateDirectory(folder / "keep"));
    folder.WriteFile("keep/precious", "p");
    ASSERT_TRUE(CreateDirectory(folder / "tree"));
    ASSERT_TRUE(CreateDirectory(folder / "tree/deep"));
    ASSERT_TRUE(CreateDirectory(folder / "tree/deep/deeper"));
    folder.WriteFile("tree/file", "f");
    folder.WriteFile("tree/.hidden", "h");
    folder.WriteFile("tree/deep/deeper/x.tmp", "t");
    ASSERT_EQ(symlink((folder / "keep").c_str(), (folder / "tree/deep/link").c_str()), 0);
    ASSERT_EQ(symlink((folder / "keep").c_str(), (folder / "toplink").c_str()), 0);

    EXPECT_TRUE(DeleteRecursively(folder / "tree"));
    EXPECT_FALSE(IsDirectory(folder / "tree"));
    EXPECT_TRUE(IsRegularFile(folder / "keep/precious"));

    // A link to a directory given directly is removed as a link too.
    EXPECT_TRUE(DeleteRecursively(folder / "toplink"));
    struct stat status{};
    EXPECT_NE(lstat((folder / "toplink").c_str(), &status), 0);
    EXPECT_TRUE(IsRegularFile(folder / "keep/precious"));

    folder.WriteFile("single", "");
    EXPECT_TRUE(DeleteRecursively(folder / "single"));
    EXPECT_FALSE(IsRegularFile(folder / "single"));
    EXPECT_FALSE(DeleteRecursively(folder / "missing"));
}

TEST(FileSystem, LocksAreSeenInFilesAndTrees)
{
    TemporaryDirectory folder;
    ASSERT_TRUE(CreateDirectory(folder / "tree"));
    ASSERT_TRUE(CreateDirectory(folder / "tree/inner"));
    folder.WriteFile("tree/a", "");
    folder.WriteFile("tree/inner/b", "");
    // A link back to an ancestor must not send the search round for ever.
    ASSERT_EQ(symlink((folder / "tree").c_str(), (folder / "tree/inner/loop").c_str()), 0);

    EXPECT_FALSE(IsFileOrDirectoryLocked(folder / "tree/a"));
    EXPECT_FALSE(IsFileOrDirectoryLocked(folder / "tree"));
    EXPECT_FALSE(IsFileOrDirectoryLocked(folder / "missing"));

    const int holder = open((folder / "tree/inner/b").c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(IsFileOrDirectoryLocked(folder / "tree/inner/b"));
    EXPECT_TRUE(IsFileOrDirectoryLocked(folder / "tree"));
    EXPECT_FALSE(IsFileOrDirectoryLocked(folder / "tree/a"));
    close(holder);
    EXPECT_FALSE(IsFileOrDirectoryLocked(folder / "tree"));

    // The test takes its lock and gives it back.
    const int after = open((folder / "tree/a").c_str(), O_RDONLY);
    EXPECT_EQ(flock(after, LOCK_EX | LOCK_NB), 0);
    close(after);
}
