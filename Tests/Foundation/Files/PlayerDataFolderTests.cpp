#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Player/PlayerInitEngine.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

// The start with a "mainData" goes on to the whole engine start; the player's tests cover it.
TEST(PlayerDataFolder, WithoutMainDataTheBaseDirectoryIsUntouched)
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
    SetBaseDirectory(saved);
}
