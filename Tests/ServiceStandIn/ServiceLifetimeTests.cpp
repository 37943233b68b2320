// kesto-service never outlives the test program that started it: a program that crashes or is
// killed leaves no stand-in serving behind it.
#include "Tests/Support/ServiceStandInProcess.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Only a guard against a stand-in that never ends; one that sees its input end stops at once.
constexpr int kEndGuardMilliseconds = 20000;

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A process that starts the stand-in, tells its pid and waits to be killed.
pid_t StartParentOfAStandIn(const std::string& folder, pid_t& standIn)
{
    int report[2];
    if (pipe(report) != 0)
        return -1;
    const pid_t parent = fork();
    if (parent == 0)
    {
        close(report[0]);
        ServiceStandInProcess service;
        ServiceStandInProcess::Options options;
        options.program = KESTO_SERVICE_PROGRAM;
        options.folder = folder;
        std::string error;
        const pid_t started = service.Start(options, error) ? service.Pid() : 0;
        [[maybe_unused]] const ssize_t written = write(report[1], &started, sizeof(started));
        for (;;)
            pause();
    }
    close(report[1]);
    standIn = 0;
    if (parent > 0 && read(report[0], &standIn, sizeof(standIn)) != sizeof(standIn))
        standIn = 0;
    close(report[0]);
    return parent;
}
} // namespace

TEST(ServiceLifetime, TheStandInEndsWhenTheProcessThatStartedItIsKilled)
{
    const TemporaryDirectory folder;
    pid_t standIn = 0;
    const pid_t parent = StartParentOfAStandIn(folder.Path(), standIn);
    ASSERT_GT(parent, 0);
    ASSERT_GT(standIn, 0) << ReadFile(folder.Path() + "/service.log");
    // Held before the parent dies, so that the stand-in's end cannot be missed nor its pid reused.
    const int standInHandle = static_cast<int>(syscall(SYS_pidfd_open, standIn, 0));
    ASSERT_GE(standInHandle, 0);
    pollfd stillRunning{standInHandle, POLLIN, 0};
    EXPECT_EQ(poll(&stillRunning, 1, 0), 0) << "the stand-in ended while its parent lived";

    // SIGKILL: no destructor of the parent runs, as in a crash.
    kill(parent, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(parent, &status, 0), parent);
    pollfd ended{standInHandle, POLLIN, 0};
    EXPECT_EQ(poll(&ended, 1, kEndGuardMilliseconds), 1) << "the stand-in outlived its parent";
    if (ended.revents == 0)
        kill(standIn, SIGKILL);
    close(standInHandle);
    EXPECT_NE(ReadFile(folder.Path() + "/service.log").find("standard input ended"), std::string::npos);
}
