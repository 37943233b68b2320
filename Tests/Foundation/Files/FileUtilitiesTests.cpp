#include "Runtime/Foundation/Files/FileUtilities.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(FileUtilities, WholeFileReadsAndWrites)
{
    TemporaryDirectory folder;
    const std::string bytes("a\0b\nc", 5);
    EXPECT_TRUE(WriteBytesToFile(bytes.data(), 5, folder / "f"));
    EXPECT_EQ(FileLength(folder / "f"), 5);

    std::string text = "old";
    EXPECT_TRUE(ReadFileToString(text, folder / "f"));
    EXPECT_EQ(text, bytes);

    char buffer[8];
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_TRUE(ReadFromFile(folder / "f", buffer, 3));
    EXPECT_EQ(std::string(buffer, 4), std::string("a\0b#", 4));
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_FALSE(ReadFromFile(folder / "f", buffer, 6));
    EXPECT_EQ(std::string(buffer, 8), "########") << "a shorter file is not read at all";

    EXPECT_TRUE(WriteBytesToFile("", 0, folder / "empty"));
    EXPECT_TRUE(ReadFileToString(text, folder / "empty"));
    EXPECT_EQ(text, "");
}

TEST(FileUtilities, MissingFilesAndFoldersFailQuietly)
{
    TemporaryDirectory folder;
    ConsoleCapture capture;
    std::string text = "kept";
    char buffer[1];
    for (const std::string& path : {folder / "missing", folder.Path()})
    {
        EXPECT_EQ(FileLength(path), 0) << path;
        EXPECT_FALSE(ReadFromFile(path, buffer, 1)) << path;
        EXPECT_FALSE(ReadFileToString(text, path)) << path;
        EXPECT_EQ(text, "") << path;
    }
    EXPECT_EQ(capture.Text(), "");

    EXPECT_FALSE(WriteBytesToFile("x", 1, folder / "no/such/folder"));
    EXPECT_TRUE(capture.Contains("Failed to open file at path: " + (folder / "no/such/folder")));
}
