#pragma once
// The journey's runs: the game written by the content builder and kesto-service (seed 1) started
// beside it once for the test process, and kesto-player started as a child process on a
// persistent folder of its own (KESTO_DATA_HOME), headless on the pinned clock with the run's seed
// and script. A run can be waited for or killed (the player is a child: SIGKILL is a real kill),
// and started again on the same folder and stand-in.
#include "Tests/Support/ServiceStandInProcess.h"
#include "Tests/Window/ChildProcess.h"

#include <memory>
#include <string>
#include <vector>

namespace EndToEnd
{
// The game and the stand-in the runs share.
class JourneyStage
{
public:
    // Builds the game into `<folder>/Game` and starts the stand-in with its state in
    // `<folder>/service`, its settings written into the game's "Services.json" (a request's
    // time-out raised: the pinned clock runs frames far faster than the stand-in answers). False
    // with the reason when either fails.
    bool Start(const std::string& folder, std::string& error);

    // The stand-in stopped (SIGTERM) and started again on its port with its state: what it
    // accepted before is kept, its request records start afresh.
    bool RestartService(std::string& error);

    const std::string& Application() const { return m_Application; }
    ServiceStandInProcess& Service() { return m_Service; }
    // "http://127.0.0.1:<port>".
    std::string BaseUrl() const { return m_Service.URL(""); }

private:
    bool StartService(std::string& error);

    std::string m_Application;
    ServiceStandInProcess::Options m_Options;
    ServiceStandInProcess m_Service;
};

// What a finished run left.
struct JourneyRunResult
{
    // The player's exit status (128 + the signal when one ended it); -1 when it did not end in time
    // (it was killed then).
    int status = -1;
    std::vector<std::string> log;
    std::string logPath;
    // The last frame the player presented, saved as a PNG at its end (-png); empty when none was.
    std::string lastFrame;

    bool Logged(const std::string& text) const;
    // The index of the first log line holding the text after line `from`; -1 when none does.
    int LineOf(const std::string& text, int from = -1) const;
    // The log's last lines, for failure messages.
    std::string Tail(int lines = 40) const;
};

// How a run is shown and timed.
struct JourneyShow
{
    // The X display (":N") of a desktop window; empty: headless.
    std::string display;
    // Game time follows the clock, as a player's does; otherwise the pinned clock (kFrameSeconds).
    bool realTime = false;
};

// One start of the player on a folder.
class JourneyPlayer
{
public:
    // `home` holds the game's persistent data (made when missing); `name` names the run's script,
    // log and last frame in it. `extra` arguments follow the run's own.
    bool Start(const JourneyStage& stage, const std::string& home, const std::string& name, const std::string& script,
               const std::vector<std::string>& extra, std::string& error, const JourneyShow& show = {});
    const std::string& LogPath() const { return m_LogPath; }
    // Waits for the end, at most `timeoutMilliseconds` (then the player is killed and the status
    // is -1), and reads what the run left.
    JourneyRunResult Wait(int timeoutMilliseconds);
    // SIGKILL now; Wait then reads what the run left.
    void Kill() { m_Process.SendSignal(9); }
    bool Running() const { return m_Process.Running(); }
    // Ends within the deadline or not: its status then (128 + the signal), else -1 (it still runs).
    // Wait then reads what the run left.
    int Poll(int timeoutMilliseconds);

private:
    ChildProcess m_Process;
    std::string m_LogPath;
    std::string m_FramePath;
    // The status a Poll collected.
    int m_Ended = -1;
};

// A run to its end: started, waited for (the journey's whole length on a loaded machine at most).
JourneyRunResult PlayJourney(const JourneyStage& stage, const std::string& home, const std::string& name,
                             const std::string& script, const std::vector<std::string>& extra = {});
} // namespace EndToEnd
