#include "Runtime/Foundation/Utilities/CommandLine.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
// Restores the process's command line (as the test runner may have set it) afterwards.
class CommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Argc = GetArgc();
        m_Argv = GetArgv();
    }
    void TearDown() override { ParseCommandLine(m_Argc, m_Argv); }

    template <size_t N> void Parse(const char* (&arguments)[N]) { ParseCommandLine(static_cast<int>(N), arguments); }

private:
    int m_Argc = 0;
    const char** m_Argv = nullptr;
};
} // namespace

TEST_F(CommandLineTest, FlagsIgnoreCase)
{
    const char* arguments[] = {"player", "-BatchMode", "-AUTOMATED"};
    Parse(arguments);
    EXPECT_TRUE(IsBatchmode());
    EXPECT_TRUE(IsAutomated());
    EXPECT_FALSE(IsInteractiveSession());
    EXPECT_EQ(GetArgc(), 3);
    // A copy, which outlives the caller's array.
    EXPECT_NE(GetArgv(), arguments);
    EXPECT_STREQ(GetArgv()[1], "-BatchMode");
    EXPECT_EQ(GetArgv()[3], nullptr);

    const char* onlyAutomated[] = {"player", "-automated", "batchmode", "--batchmode"};
    Parse(onlyAutomated);
    EXPECT_FALSE(IsBatchmode()) << "the flag needs exactly one leading dash";
    EXPECT_TRUE(IsAutomated());
    EXPECT_FALSE(IsInteractiveSession());

    const char* none[] = {"player"};
    Parse(none);
    EXPECT_TRUE(IsInteractiveSession());
}

TEST_F(CommandLineTest, ValuesRunToTheNextOption)
{
    const char* arguments[] = {"player", "-x", "1", "2", "-y", "3", "-X", "late", "-empty"};
    Parse(arguments);
    EXPECT_EQ(GetCommandLineValues("x"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(GetCommandLineValue("y"), "3");
    EXPECT_TRUE(GetCommandLineValues("empty").empty());
    EXPECT_EQ(GetCommandLineValue("empty"), "");
    EXPECT_TRUE(GetCommandLineValues("missing").empty());
    EXPECT_TRUE(HasCommandLineFlag("Y"));
    EXPECT_FALSE(HasCommandLineFlag("3"));

    // Negative numbers are values, not options.
    const char* negative[] = {"player", "-navgoal", "-58,-20,140", "-offset", "-.5", "3", "-z"};
    Parse(negative);
    EXPECT_EQ(GetCommandLineValue("navgoal"), "-58,-20,140");
    EXPECT_EQ(GetCommandLineValues("offset"), (std::vector<std::string>{"-.5", "3"}));
}
