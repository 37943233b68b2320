// The player and the data tool as a user runs them: the list of options on request, a stop for a
// misspelt option, and Ctrl-C or a termination request ending the player in order.
#include "Tests/Support/TemporaryDirectory.h"
#include "Tests/Network/NetServicesProcess.h"
#include "Tests/Window/ChildProcess.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{
constexpr int kRunTimeoutMilliseconds = 120000;

class PlayerCommandLine : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = std::make_unique<TemporaryDirectory>();
        std::string error;
        // The sample application as its text sources describe it, built by the content builder.
        const int status = RunProgram({KESTO_CONTENT_PROGRAM, "build", KESTO_SOURCE_DIR "/Data/Sample", *s_Folder / "App"},
                                      {}, *s_Folder / "build.log", kRunTimeoutMilliseconds, error);
        s_AppWritten = status == 0;
        if (!s_AppWritten)
            s_AppError = "kesto-content build ended with " + std::to_string(status) + " " + error + "\n" +
                         TailOfFile(*s_Folder / "build.log", 20);
    }

    static void TearDownTestSuite() { s_Folder.reset(); }

    // The exit status and everything the program printed.
    int Run(const std::vector<std::string>& arguments, std::string& output)
    {
        const std::string log = m_Folder / ("run" + std::to_string(m_Runs++) + ".log");
        std::string error;
        const int status = RunProgram(arguments, WithPlayerSanitizerOptions({}), log, kRunTimeoutMilliseconds, error);
        EXPECT_TRUE(error.empty()) << error;
        output = ReadTextFile(log);
        return status;
    }

    static std::unique_ptr<TemporaryDirectory> s_Folder;
    static bool s_AppWritten;
    static std::string s_AppError;
    TemporaryDirectory m_Folder;
    int m_Runs = 0;
};

std::unique_ptr<TemporaryDirectory> PlayerCommandLine::s_Folder;
bool PlayerCommandLine::s_AppWritten = false;
std::string PlayerCommandLine::s_AppError;

TEST_F(PlayerCommandLine, HelpListsTheOptionsAndAMistakeStopsWithTheUsage)
{
    const std::string player = KESTO_PLAYER_PROGRAM;
    const std::string data = KESTO_DATA_PROGRAM;
    const struct
    {
        std::vector<std::string> arguments;
        int status;
        std::vector<std::string> printed;
    } cases[] = {
        {{player, "--help"}, 0, {"usage: kesto-player", "\n  -frames N ", "\n  -headless "}},
        {{player, "-h"}, 0, {"usage: kesto-player", "\n  -png <file> "}},
        {{player, "-frame", "5"}, 2, {"kesto-player: unknown option \"-frame\"", "usage: kesto-player"}},
        {{player, "-headless", "-frames"}, 2, {"kesto-player: -frames needs N", "usage: kesto-player"}},
        {{player, "-headless", "-frames", "ten"}, 2,
         {"kesto-player: -frames needs a positive number of frames, not \"ten\"", "usage: kesto-player"}},
        {{data, "--help"}, 0, {"usage: kesto-data write-sample", "kesto-data dump <file>"}},
        {{data, "-h"}, 0, {"usage: kesto-data"}},
        {{data, "write-scene", m_Folder / "s.assets", "--frobnicate"}, 2, {"usage: kesto-data"}},
        {{data, "dump"}, 2, {"usage: kesto-data"}},
        {{data, "dump", "a", "b"}, 2, {"usage: kesto-data"}},
        // The engine's reader refuses these; a file the tool's own dump cannot open is not written.
        {{data, "write-scene", m_Folder / "v1.assets", "--version", "1"}, 2, {"--version 1 is not a version the engine reads back (7 to 9)"}},
        {{data, "write-sample", m_Folder / "v99.assets", "--version", "99"}, 2, {"--version 99 is not"}},
        {{data, "write-maindata", m_Folder / "vx.assets", "--version", "x"}, 2, {"--version x is not"}},
        // Without type trees the reader takes an older file with objects only when it names the engine.
        {{data, "write-scene", m_Folder / "v6.assets", "--version", "6"}, 2, {"--version 6 is not"}},
    };
    for (const auto& entry : cases)
    {
        std::string line;
        for (const std::string& argument : entry.arguments)
            line += " " + argument;
        SCOPED_TRACE(line);
        std::string output;
        EXPECT_EQ(Run(entry.arguments, output), entry.status) << output;
        for (const std::string& text : entry.printed)
            EXPECT_NE(output.find(text), std::string::npos) << text << "\n" << output;
        // Refused before anything starts.
        EXPECT_EQ(output.find("No mainData"), std::string::npos) << output;
    }
    for (const char* refused : {"s.assets", "v1.assets", "v99.assets", "vx.assets", "v6.assets"})
        EXPECT_FALSE(std::filesystem::exists(m_Folder / refused)) << refused;
}

TEST_F(PlayerCommandLine, EveryVersionTheToolWritesItsDumpReads)
{
    for (int version : {7, 8, 9})
    {
        SCOPED_TRACE(version);
        const std::string file = m_Folder / ("v" + std::to_string(version) + ".assets");
        std::string output;
        ASSERT_EQ(Run({KESTO_DATA_PROGRAM, "write-scene", file, "--version", std::to_string(version)}, output), 0)
            << output;
        EXPECT_EQ(Run({KESTO_DATA_PROGRAM, "dump", file}, output), 0) << output;
    }
}

// The application the data tool writes holds everything the start-up reads: no manager is made
// from code for want of one in the data, and the bundle's information file is there.
TEST_F(PlayerCommandLine, SampleApplicationStartsWithoutWarnings)
{
    ASSERT_TRUE(s_AppWritten) << s_AppError;
    std::string output;
    ASSERT_EQ(Run({KESTO_PLAYER_PROGRAM, "-app", *s_Folder / "App", "-headless", "-screen", "32x32@1", "-frames", "2"},
                  output),
              0)
        << output;
    for (const char* warning : {"Loading manager failed", "Application information", "Could..... not preload"})
        EXPECT_EQ(output.find(warning), std::string::npos) << warning << "\n" << output;
    EXPECT_NE(output.find("Mover 0: Start"), std::string::npos) << output;
}

// The signal-ended player's environment.
std::vector<std::string> PlayerEnvironment(const std::string& home)
{
    return WithPlayerSanitizerOptions({"KESTO_DATA_HOME=" + home});
}

// The player runs with no frame limit until the signal; the run loop takes the request and the
// application quits as the window system would ask it to.
TEST_F(PlayerCommandLine, TerminationSignalEndsThePlayerInOrder)
{
    ASSERT_TRUE(s_AppWritten) << s_AppError;
    const struct
    {
        const char* name;
        int signal;
    } signals[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const auto& entry : signals)
    {
        SCOPED_TRACE(entry.name);
        TemporaryDirectory folder;
        folder.WriteFile("keys.txt", "2 key press space\n");
        const std::string log = folder / "player.log";
        ChildProcess player;
        std::string error;
        ASSERT_TRUE(player.Start({KESTO_PLAYER_PROGRAM, "-app", *s_Folder / "App", "-headless", "-screen", "32x32@1",
                                  "-input", folder / "keys.txt", "-png", folder / "last.png"},
                                 PlayerEnvironment(folder / "home"), log, -1, error))
            << error;
        // The key has gone down, so a preference is waiting to be synced.
        ASSERT_TRUE(WaitForLogText(log, "key Space down", kRunTimeoutMilliseconds)) << TailOfFile(log, 30);
        ASSERT_TRUE(player.SendSignal(entry.signal));
        EXPECT_EQ(player.WaitForExit(kRunTimeoutMilliseconds), 0) << TailOfFile(log, 30);

        const std::string printed = ReadTextFile(log);
        EXPECT_NE(printed.find("-> applicationWillTerminate()"), std::string::npos) << TailOfFile(log, 30);
        EXPECT_TRUE(std::filesystem::exists(folder / "last.png"));
        EXPECT_NE(ReadTextFile(folder / "home/UserDefaults.json").find("Sample.KeysDown"), std::string::npos);
    }
}

TEST_F(PlayerCommandLine, SecondSignalEndsThePlayerAtOnce)
{
    ASSERT_TRUE(s_AppWritten) << s_AppError;
    TemporaryDirectory folder;
    const std::string log = folder / "player.log";
    ChildProcess player;
    std::string error;
    ASSERT_TRUE(player.Start({KESTO_PLAYER_PROGRAM, "-app", *s_Folder / "App", "-headless", "-screen", "32x32@1"},
                             {"KESTO_DATA_HOME=" + (folder / "home")}, log, -1, error))
        << error;
    ASSERT_TRUE(WaitForLogText(log, "Update 2 ", kRunTimeoutMilliseconds)) << TailOfFile(log, 30);
    // Two different signals are never merged into one, as two of the same kind may be.
    ASSERT_TRUE(player.SendSignal(SIGINT));
    ASSERT_TRUE(player.SendSignal(SIGTERM));
    const int status = player.WaitForExit(kRunTimeoutMilliseconds);
    // Killed by the signal, not the orderly end's status 0.
    EXPECT_TRUE(status == 128 + SIGINT || status == 128 + SIGTERM) << status << "\n" << TailOfFile(log, 30);
}
} // namespace

// Two player processes as a user starts them: one serving on a port the system chooses (named
// in its log), clients joining it on 127.0.0.1. Every wait is capped; the children are ended by
// their process IDs.
TEST_F(PlayerCommandLine, PlayersServeAndJoinANetworkSessionOnLoopback)
{
    ASSERT_TRUE(s_AppWritten) << s_AppError;
    constexpr int kWaitMilliseconds = 10000;
    const std::vector<std::string> common = {KESTO_PLAYER_PROGRAM, "-app", *s_Folder / "App", "-headless", "-screen",
                                             "32x32@1"};
    auto arguments = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = common;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    std::string error;
    const std::string serverLog = m_Folder / "server.log";
    ChildProcess server;
    ASSERT_TRUE(server.Start(arguments({"-frames", "3000", "-server", "0"}), PlayerEnvironment(m_Folder / "home0"),
                             serverLog, -1, error))
        << error;
    const std::string listening = "Network server listening on port ";
    ASSERT_TRUE(WaitForLogText(serverLog, listening, kWaitMilliseconds)) << TailOfFile(serverLog, 30);
    const std::string text = ReadTextFile(serverLog);
    const std::string port = std::to_string(std::atoi(text.c_str() + text.find(listening) + listening.size()));
    ASSERT_NE(port, "0");

    // The first quits after a few frames, the second stays until it is ended.
    const std::string firstLog = m_Folder / "first.log", secondLog = m_Folder / "second.log";
    ChildProcess first, second;
    ASSERT_TRUE(first.Start(arguments({"-frames", "30", "-connect", "127.0.0.1:" + port}),
                            PlayerEnvironment(m_Folder / "home1"), firstLog, -1, error))
        << error;
    ASSERT_TRUE(WaitForLogText(serverLog, "Network Reporter: OnPlayerConnected 1", kWaitMilliseconds))
        << TailOfFile(serverLog, 30);
    ASSERT_TRUE(second.Start(arguments({"-frames", "3000", "-connect", "127.0.0.1:" + port}),
                             PlayerEnvironment(m_Folder / "home2"), secondLog, -1, error))
        << error;
    EXPECT_TRUE(WaitForLogText(serverLog, "Network Reporter: OnPlayerConnected 2", kWaitMilliseconds))
        << TailOfFile(serverLog, 30);
    EXPECT_EQ(first.WaitForExit(kWaitMilliseconds), 0) << TailOfFile(firstLog, 30);
    EXPECT_TRUE(WaitForLogText(serverLog, "Network Reporter: OnPlayerDisconnected 1", kWaitMilliseconds))
        << TailOfFile(serverLog, 30);
    for (const std::string& client : {firstLog, secondLog})
        EXPECT_TRUE(WaitForLogText(client, "Network Reporter: OnConnectedToServer", kWaitMilliseconds))
            << TailOfFile(client, 30);
    EXPECT_NE(ReadTextFile(firstLog).find("Network Reporter: OnDisconnectedFromServer 19"), std::string::npos);
    // The reporter's object, moved by the server's script, follows on the client through its view:
    // the initial state brings it to where the server has it, updates carry it on two units more.
    const std::string followed = "Network Reporter: followed to ";
    ASSERT_TRUE(WaitForLogText(secondLog, followed, kWaitMilliseconds)) << TailOfFile(secondLog, 30);
    const std::string clientText = ReadTextFile(secondLog);
    const int start = std::atoi(clientText.c_str() + clientText.find(followed) + followed.size());
    EXPECT_GT(start, 0);
    EXPECT_TRUE(WaitForLogText(secondLog, followed + std::to_string(start + 2), kWaitMilliseconds))
        << TailOfFile(secondLog, 30);
    EXPECT_TRUE(WaitForLogText(serverLog, "Network Reporter: moved to " + std::to_string(start + 2), kWaitMilliseconds));
    EXPECT_NE(ReadTextFile(serverLog).find("Network Reporter: OnServerInitialized 0"), std::string::npos);
    second.Kill();
    server.Kill();
}

// A server player registers with a master server process as a user starts them, and another
// player's query finds it: each wait is capped, every process is ended by its ID.
TEST_F(PlayerCommandLine, AServerPlayerIsListedByTheMasterServerForAnotherPlayer)
{
    ASSERT_TRUE(s_AppWritten) << s_AppError;
    constexpr int kWaitMilliseconds = 10000;
    NetServicesProcess master;
    ASSERT_TRUE(master.Start("master"));
    const std::string masterAddress = "127.0.0.1:" + std::to_string(master.Address().port);
    const std::vector<std::string> common = {KESTO_PLAYER_PROGRAM, "-app",    *s_Folder / "App", "-headless",
                                             "-screen",            "32x32@1", "-master-server",  masterAddress};
    auto arguments = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = common;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    std::string error;
    const std::string serverLog = m_Folder / "server.log", browserLog = m_Folder / "browser.log";
    ChildProcess server, browser;
    ASSERT_TRUE(server.Start(arguments({"-frames", "3000", "-server", "0", "-register-host", "kesto-sample:Sample room"}),
                             PlayerEnvironment(m_Folder / "home0"), serverLog, -1, error))
        << error;
    ASSERT_TRUE(WaitForLogText(serverLog, "Master server: OnMasterServerEvent 3", kWaitMilliseconds))
        << TailOfFile(serverLog, 30) << master.Output();
    ASSERT_TRUE(browser.Start(arguments({"-frames", "3000", "-query-hosts", "kesto-sample"}),
                              PlayerEnvironment(m_Folder / "home1"), browserLog, -1, error))
        << error;
    EXPECT_TRUE(WaitForLogText(browserLog, "Master server: OnMasterServerEvent 4 (1 hosts listed)", kWaitMilliseconds))
        << TailOfFile(browserLog, 30) << master.Output();
    browser.Kill();
    server.Kill();
}
