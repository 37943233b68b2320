#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

TEST(PlayerDataFolder, MainDataMakesTheDataFolderTheBaseDirectory)
{
    const std::string saved = GetBaseDirectory();
    TemporaryDirectory folder;
    SetBaseDirectory("/untouched");
    {
        ConsoleCapture capture;
        EXPECT_FALSE(PlayerInitEngineNoGraphics(folder.Path(), folder / "Managed"));
        EXPECT_TRUE(capture.Contains("No mainData file was found, quitting player!"));
        EXPECT_EQ(GetBaseDirectory(), "/untouched");
    }
    folder.WriteFile("mainData", "");
    EXPECT_TRUE(PlayerInitEngineNoGraphics(folder.Path(), folder / "Managed"));
    EXPECT_EQ(GetBaseDirectory(), folder.Path());
    EXPECT_EQ(MakeAbsolutePath("level0"), folder / "level0");
    SetBaseDirectory(saved);
}
