#include "Kits/Host/HostFolders.h"
#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Foundation/Files/FileSystem.h"
#include "Runtime/Foundation/Utilities/DataFolders.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

TEST(DataFolders, CreateDirectoryRecursiveBuildsMissingAncestors)
{
    TemporaryDirectory folder;
    EXPECT_TRUE(CreateDirectoryRecursive(folder / "a/b/c"));
    EXPECT_TRUE(IsDirectory(folder / "a/b/c"));
    EXPECT_TRUE(CreateDirectoryRecursive(folder / "a/b/c")) << "an existing directory is success";

    folder.WriteFile("file", "x");
    EXPECT_FALSE(CreateDirectoryRecursive(folder / "file"));
    EXPECT_FALSE(CreateDirectoryRecursive(folder / "file/below"));
}

TEST(DataFolders, CreateDirectoryRecursiveFailsWithoutAnyExistingAncestor)
{
    const std::string saved = GetBaseDirectory();
    ClearBaseDirectory();
    EXPECT_FALSE(CreateDirectoryRecursive("kesto-missing-root/child/grandchild"));
    EXPECT_FALSE(IsDirectory("kesto-missing-root"));
    SetBaseDirectory(saved);
}

TEST(DataFolders, PersistentAndCacheFoldersAreCreatedUnderTheDataFolder)
{
    TemporaryDirectory folder;
    SetHostUserDataFolder(folder / "home/kesto");
    EXPECT_EQ(GetPersistentDataPath(), folder / "home/kesto/Documents");
    EXPECT_TRUE(IsDirectory(folder / "home/kesto/Documents"));
    EXPECT_EQ(GetTemporaryCachePath(), folder / "home/kesto/Caches");
    EXPECT_TRUE(IsDirectory(folder / "home/kesto/Caches"));

    // A file where the data folder should be: the folders cannot be made.
    folder.WriteFile("blocked", "");
    SetHostUserDataFolder(folder / "blocked");
    EXPECT_EQ(GetPersistentDataPath(), "");
    EXPECT_EQ(GetTemporaryCachePath(), "");
    SetHostUserDataFolder("");

    EXPECT_EQ(GetDataPath(), ApplicationBundlePath() + "/Data");
}
