// Test entry for every engine test binary: starts the engine's run-time the way the
// application shell does, unless a case needs to watch that start-up itself.
#include "Runtime/Player/RuntimeInitialize.h"
#include "Tests/Support/FatalSignalReport.h"
#include "Tests/Support/TestRuntime.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
bool g_StartedRuntime = false;
}

bool TestProcessStartedRuntime()
{
    return g_StartedRuntime;
}

int main(int argc, char** argv)
{
    InstallFatalSignalReport();
    bool startRuntime = true;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--kesto-no-runtime") == 0)
            startRuntime = false;
    }
    ::testing::InitGoogleTest(&argc, argv);
    if (!startRuntime)
        return RUN_ALL_TESTS();

    RuntimeInitialize();
    g_StartedRuntime = true;
    const int result = RUN_ALL_TESTS();
    RuntimeCleanup();
    return result;
}
