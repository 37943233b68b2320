#pragma once
// A test suite whose runs share one game and one stand-in (see JourneyStage), each run on an empty
// persistent folder of its own.
#include "Tests/EndToEnd/JourneyRun.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>

namespace EndToEnd
{
class JourneyStageSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = new TemporaryDirectory();
        s_Stage = new JourneyStage();
        std::string error;
        if (!s_Stage->Start(s_Folder->Path(), error))
            s_Error = error;
    }

    static void TearDownTestSuite()
    {
        delete s_Stage;
        s_Stage = nullptr;
        delete s_Folder;
        s_Folder = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(s_Error.empty()) << s_Error; }

    // An empty persistent folder of the test's own.
    static std::string Home(const std::string& name) { return *s_Folder / name; }

    static inline TemporaryDirectory* s_Folder = nullptr;
    static inline JourneyStage* s_Stage = nullptr;
    static inline std::string s_Error;
};
} // namespace EndToEnd
