#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Foundation/Files/StdioFile.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::vector<double> s_Pauses;
std::string s_CreateOnSecondPause;

void RecordPause(double seconds)
{
    s_Pauses.push_back(seconds);
    if (s_Pauses.size() == 2 && !s_CreateOnSecondPause.empty())
        std::ofstream(s_CreateOnSecondPause) << "late";
}

class StdioFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Pauses.clear();
        s_CreateOnSecondPause.clear();
        m_PreviousSleep = SetFileRetrySleepFunction(RecordPause);
    }
    void TearDown() override { SetFileRetrySleepFunction(m_PreviousSleep); }

    std::string Contents(const std::string& relative)
    {
        std::ifstream in(m_Folder / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TemporaryDirectory m_Folder;
    FileRetrySleepFunction m_PreviousSleep = nullptr;
};
} // namespace

TEST_F(StdioFileTest, EachModeOpensWithItsStartingPosition)
{
    m_Folder.WriteFile("hundred", std::string(100, 'x'));
    StdioFile file;
    ASSERT_TRUE(file.Open(m_Folder / "hundred", FileOpenMode::Read, kFileOpenNoFlags));
    EXPECT_EQ(file.GetPosition(), 0);
    EXPECT_EQ(file.GetPath(), m_Folder / "hundred");
    ASSERT_TRUE(file.Open(m_Folder / "hundred", FileOpenMode::Append, kFileOpenNoFlags));
    EXPECT_EQ(file.GetPosition(), 100);
    EXPECT_TRUE(file.Write("ab", 2));
    EXPECT_EQ(file.GetPosition(), 102);
    ASSERT_TRUE(file.Open(m_Folder / "hundred", FileOpenMode::ReadWrite, kFileOpenNoFlags));
    EXPECT_EQ(file.GetPosition(), 0);
    ASSERT_TRUE(file.Open(m_Folder / "hundred", FileOpenMode::Write, kFileOpenNoFlags));
    file.Close();
    EXPECT_EQ(Contents("hundred"), "");

    // Reading and writing an existing file needs the file.
    EXPECT_FALSE(file.Open(m_Folder / "absent", FileOpenMode::ReadWrite, kFileOpenSilent));
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(StdioFileTest, UnknownModesFailLikeAMissingFile)
{
    m_Folder.WriteFile("present", "x");
    for (const int mode : {4, -1})
    {
        ConsoleCapture capture;
        StdioFile file;
        EXPECT_FALSE(file.Open(m_Folder / "present", static_cast<FileOpenMode>(mode), kFileOpenNoFlags)) << mode;
        EXPECT_TRUE(capture.Contains("Failed to open file at path: " + (m_Folder / "present"))) << mode;
    }
}

TEST_F(StdioFileTest, RetryMakesFiveAttemptsAndReportsOnce)
{
    ConsoleCapture capture;
    StdioFile file;
    EXPECT_FALSE(file.Open(m_Folder / "missing", FileOpenMode::Read, kFileOpenRetry));
    EXPECT_EQ(s_Pauses, (std::vector<double>{0.2, 0.2, 0.2, 0.2}));
    const std::string text = capture.Text();
    const std::string message = "Failed to open file at path: " + (m_Folder / "missing");
    ASSERT_NE(text.find(message), std::string::npos);
    EXPECT_EQ(text.find(message, text.find(message) + 1), std::string::npos) << "reported once";

    s_Pauses.clear();
    ConsoleCapture silent;
    EXPECT_FALSE(file.Open(m_Folder / "missing", FileOpenMode::Read, kFileOpenRetry | kFileOpenSilent));
    EXPECT_EQ(s_Pauses.size(), 4u);
    EXPECT_FALSE(silent.Contains("Failed to open"));

    s_Pauses.clear();
    EXPECT_FALSE(file.Open(m_Folder / "missing", FileOpenMode::Read, kFileOpenSilent));
    EXPECT_TRUE(s_Pauses.empty()) << "no retry without the flag";
}

TEST_F(StdioFileTest, RetrySucceedsWhenTheFileAppears)
{
    s_CreateOnSecondPause = m_Folder / "late";
    StdioFile file;
    EXPECT_TRUE(file.Open(m_Folder / "late", FileOpenMode::Read, kFileOpenRetry));
    EXPECT_EQ(s_Pauses.size(), 2u);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(0, buffer, 8), 4);
    file.Close();
}

TEST_F(StdioFileTest, ReadsStopAtTheEndAndSeekOnlyWhenNeeded)
{
    m_Folder.WriteFile("four", "abcd");
    StdioFile file;
    ASSERT_TRUE(file.Open(m_Folder / "four", FileOpenMode::Read, kFileOpenNoFlags));
    char buffer[10] = {};
    EXPECT_EQ(file.Read(0, buffer, 10), 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(file.GetPosition(), 4);
    EXPECT_EQ(file.Read(4, buffer, 10), 0);
    EXPECT_EQ(file.GetPosition(), 4);

    EXPECT_EQ(file.Read(1, buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "bc");
    EXPECT_EQ(file.GetPosition(), 3);
    EXPECT_EQ(file.ReadSequential(buffer, 5), 1);
    EXPECT_EQ(buffer[0], 'd');

    // A failed seek leaves -1, so the next positioned access seeks again.
    EXPECT_EQ(file.Read(-3, buffer, 1), 0);
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_EQ(file.Read(0, buffer, 1), 1);
    EXPECT_EQ(buffer[0], 'a');
    EXPECT_EQ(file.GetPosition(), 1);
    file.Close();
}

TEST_F(StdioFileTest, WritesAtPositionsMixWithReads)
{
    StdioFile file;
    ASSERT_TRUE(file.Open(m_Folder / "data", FileOpenMode::Write, kFileOpenNoFlags));
    EXPECT_TRUE(file.Write("0123456789", 10));
    EXPECT_TRUE(file.WriteAt(2, "ab", 2));
    EXPECT_EQ(file.GetPosition(), 4);
    EXPECT_FALSE(file.WriteAt(-1, "x", 1));
    EXPECT_EQ(file.GetPosition(), -1);
    file.Close();
    EXPECT_EQ(Contents("data"), "01ab456789");

    ASSERT_TRUE(file.Open(m_Folder / "data", FileOpenMode::ReadWrite, kFileOpenNoFlags));
    char buffer[4] = {};
    EXPECT_EQ(file.Read(0, buffer, 3), 3);
    // Writing right after reading, at the same position, continues where the read ended.
    EXPECT_TRUE(file.WriteAt(3, "XY", 2));
    EXPECT_EQ(file.Read(5, buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "56");
    EXPECT_TRUE(file.Write("Z", 1));
    file.Close();
    EXPECT_EQ(Contents("data"), "01aXY56Z89");
}

TEST_F(StdioFileTest, MisuseIsReportedAndCloseIsAlwaysTrue)
{
    ConsoleCapture capture;
    StdioFile file;
    char buffer[4];
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_FALSE(file.WriteAt(0, "x", 1));
    EXPECT_TRUE(capture.Contains("Writing failed because the file was not opened"));
    EXPECT_EQ(file.Read(0, buffer, 4), 0);
    EXPECT_EQ(file.ReadSequential(buffer, 4), 0);
    EXPECT_TRUE(capture.Contains("Reading failed because the file was not opened"));

    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.GetPath(), "");
    m_Folder.WriteFile("f", "abc");
    ASSERT_TRUE(file.Open(m_Folder / "f", FileOpenMode::Read, kFileOpenNoFlags));
    EXPECT_EQ(file.Read(0, buffer, 2), 2);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.GetPath(), "");
    EXPECT_EQ(file.GetPosition(), 2) << "closing leaves the position";
    EXPECT_FALSE(file.Write("x", 1));
}

TEST_F(StdioFileTest, StreamErrorsGiveZero)
{
    // A directory opens for reading but every read fails.
    StdioFile file;
    ASSERT_TRUE(file.Open(m_Folder.Path(), FileOpenMode::Read, kFileOpenNoFlags));
    char buffer[4];
    EXPECT_EQ(file.ReadSequential(buffer, 4), 0);
    EXPECT_EQ(file.GetPosition(), 0);
    EXPECT_EQ(file.Read(0, buffer, 4), 0);
    EXPECT_EQ(file.GetPosition(), -1);
    file.Close();

    ASSERT_TRUE(file.Open(m_Folder / "w", FileOpenMode::Write, kFileOpenNoFlags));
    EXPECT_FALSE(file.Write(buffer, -1));
    EXPECT_EQ(file.GetPosition(), 0);
    file.Close();
}

TEST_F(StdioFileTest, RelativePathsResolveAgainstTheBaseDirectory)
{
    const std::string saved = GetBaseDirectory();
    SetBaseDirectory(m_Folder.Path());
    EXPECT_EQ(MakeAbsolutePath("/abs/path"), "/abs/path");
    EXPECT_EQ(MakeAbsolutePath("a/b"), m_Folder / "a/b");
    EXPECT_EQ(MakeAbsolutePath(""), m_Folder.Path());

    StdioFile file;
    ASSERT_TRUE(file.Open("relative.bin", FileOpenMode::Write, kFileOpenNoFlags));
    EXPECT_EQ(file.GetPath(), "relative.bin") << "the path is kept as given";
    file.Close();
    EXPECT_TRUE(std::ifstream(m_Folder / "relative.bin").good());

    ClearBaseDirectory();
    EXPECT_EQ(MakeAbsolutePath("a/b"), "a/b");
    SetBaseDirectory(saved);
}
