// A leak the checker finds at exit, with aborting on errors as CI runs it: the report of the
// fatal signal runs inside the checker's own abort and must end with the failure shown, not
// hang until the run's time-out.
#include "Tests/Window/ChildProcess.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace fatal_signal_report_tests
{
#if defined(KESTO_SANITIZE)
// Run only by the case below, in a process of its own.
TEST(FatalSignalReport, DISABLED_LeaksABlockAtExit)
{
    static void* volatile block;
    block = std::malloc(64);
    block = nullptr;
}

TEST(FatalSignalReport, ALeakFoundAtExitEndsTheRunAbortedWithTheReport)
{
    char self[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
    TemporaryDirectory folder;
    std::string error;
    const int status = RunProgram({self, "--kesto-no-runtime", "--gtest_also_run_disabled_tests",
                                   "--gtest_filter=FatalSignalReport.DISABLED_LeaksABlockAtExit"},
                                  {"ASAN_OPTIONS=detect_leaks=1:abort_on_error=1", "LSAN_OPTIONS="},
                                  folder / "run.log", 120000, error);
    const std::string log = TailOfFile(folder / "run.log", 400);
    ASSERT_EQ(status, 128 + SIGABRT) << error << "\n" << log;
    EXPECT_NE(log.find("LeakSanitizer: detected memory leaks"), std::string::npos) << log;
    EXPECT_NE(log.find("fatal signal 6"), std::string::npos) << log;
}
#endif
} // namespace fatal_signal_report_tests
