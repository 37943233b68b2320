#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// kesto-service run as a child process, as game tests reach it: on a port the system chooses,
// told to the test through the port file, with the state folder and settings file the test
// names, and reached over real HTTP. Start waits for the port file (an inotify event, never a
// sleep); the process is stopped when this goes, and ends by itself when the process holding this
// dies (its standard input, a pipe from here, reaches its end).
class ServiceStandInProcess
{
public:
    struct Options
    {
        std::string program;
        // Where the port file and the log go; the state folder and settings file when they are
        // not given.
        std::string folder;
        uint64_t seed = 1;
        std::string stateFolder;
        std::string settingsFile;
        std::vector<std::string> faults;
        // The game's request time-out written into the settings; 0: the stand-in's default.
        int requestTimeoutSeconds = 0;
    };

    ServiceStandInProcess() = default;
    ~ServiceStandInProcess();
    ServiceStandInProcess(const ServiceStandInProcess&) = delete;
    ServiceStandInProcess& operator=(const ServiceStandInProcess&) = delete;

    // False with the reason (and the log so far) when the program does not come up.
    bool Start(const Options& options, std::string& error);
    // Ends the process with the signal and waits for it; its exit status, or -signal.
    int Stop(int signal);

    bool IsRunning() const { return m_Pid > 0; }
    pid_t Pid() const { return m_Pid; }
    uint16_t Port() const { return m_Port; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string URL(const std::string& path) const;
    // What the program wrote, one line per request.
    std::string Log() const;

private:
    pid_t m_Pid = -1;
    int m_ParentEnd = -1;
    uint16_t m_Port = 0;
    std::string m_LogFile;
};
