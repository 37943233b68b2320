#pragma once
// A test suite whose runs share one game and one stand-in (see JourneyStage), each test starting
// from a stand-in that has seen nothing, each run on a persistent folder of its own.
#include "Tests/EndToEnd/JourneyRun.h"
#include "Tests/ServiceStandIn/StandInClient.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace EndToEnd
{
class JourneyStageSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = new TemporaryDirectory();
        // A folder named by KESTO_JOURNEY_FOLDER keeps the runs' scripts, logs and saves.
        const char* kept = std::getenv("KESTO_JOURNEY_FOLDER");
        s_Path = kept != nullptr && kept[0] == '/' ? kept : s_Folder->Path();
        s_Stage = new JourneyStage();
        std::string error;
        if (!s_Stage->Start(s_Path, error))
            s_Error = error;
    }

    static void TearDownTestSuite()
    {
        delete s_Stage;
        s_Stage = nullptr;
        delete s_Folder;
        s_Folder = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_Error.empty()) << s_Error;
        ASSERT_EQ(StandInTests::Post(s_Stage->BaseUrl() + "/_standin/reset", "").status, 200);
    }

    // An empty persistent folder of the test's own.
    static std::string EmptyHome(const std::string& name)
    {
        std::filesystem::remove_all(Home(name));
        return Home(name);
    }

    // The persistent folder of that name, as the runs before left it.
    static std::string Home(const std::string& name) { return s_Path + "/" + name; }

    static inline TemporaryDirectory* s_Folder = nullptr;
    static inline std::string s_Path;
    static inline JourneyStage* s_Stage = nullptr;
    static inline std::string s_Error;
};
} // namespace EndToEnd
