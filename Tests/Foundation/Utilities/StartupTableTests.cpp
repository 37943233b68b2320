#include "Runtime/Foundation/Utilities/StartupTable.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string s_Calls;
StartupTable* s_Table = nullptr;

template <char Name> void Initialize() { s_Calls += std::string("+") + Name; }
template <char Name> void Cleanup() { s_Calls += std::string("-") + Name; }

void InitializeAndRegisterLate()
{
    s_Calls += "+r";
    AddStartupEntry(*s_Table, Initialize<'l'>, Cleanup<'l'>, -100);
}

class StartupTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Calls.clear();
        s_Table = &m_Table;
    }
    StartupTable m_Table{};
};
} // namespace

TEST_F(StartupTableTest, RunsByOrderAndCleansUpInReverse)
{
    AddStartupEntry(m_Table, Initialize<'5'>, Cleanup<'5'>, 5);
    AddStartupEntry(m_Table, Initialize<'m'>, Cleanup<'m'>, -1);
    AddStartupEntry(m_Table, nullptr, Cleanup<'0'>, 0);
    AddStartupEntry(m_Table, Initialize<'n'>, nullptr, 1);
    RunStartupEntries(m_Table);
    EXPECT_EQ(s_Calls, "+m+n+5");
    s_Calls.clear();
    RunShutdownEntries(m_Table);
    EXPECT_EQ(s_Calls, "-5-0-m");
}

TEST_F(StartupTableTest, EntriesAddedWhileRunningRunAfterTheSortedOnes)
{
    AddStartupEntry(m_Table, Initialize<'b'>, nullptr, 2);
    AddStartupEntry(m_Table, InitializeAndRegisterLate, nullptr, 1);
    RunStartupEntries(m_Table);
    EXPECT_EQ(s_Calls, "+r+b+l");
    EXPECT_EQ(m_Table.count, 3);
}

TEST_F(StartupTableTest, AFullTableRefusesAndReportsInsteadOfOverflowing)
{
    for (int i = 0; i < kStartupTableCapacity; ++i)
        EXPECT_TRUE(AddStartupEntry(m_Table, nullptr, nullptr, i));
    EXPECT_FALSE(AddStartupEntry(m_Table, Initialize<'x'>, Cleanup<'x'>, 0));
    EXPECT_FALSE(AddStartupEntry(m_Table, Initialize<'y'>, Cleanup<'y'>, 0));
    EXPECT_EQ(m_Table.count, kStartupTableCapacity);

    ConsoleCapture capture;
    RunStartupEntries(m_Table);
    EXPECT_TRUE(capture.Contains("Start-up table is full: 2 registration(s) beyond 40 entries were refused"));
    EXPECT_EQ(s_Calls, "");

    // Once the table runs, the log exists and a refusal is reported at once.
    EXPECT_FALSE(AddStartupEntry(m_Table, Initialize<'z'>, nullptr, 0));
    EXPECT_TRUE(capture.Contains("1 registration(s) beyond 40"));
    RunShutdownEntries(m_Table);
    EXPECT_EQ(s_Calls, "");
}
