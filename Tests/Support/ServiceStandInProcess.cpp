#include "Tests/Support/ServiceStandInProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

extern char** environ;

namespace
{
// Only a guard against a program that never comes up; a healthy one answers in milliseconds.
constexpr std::chrono::seconds kStandInStartTimeout{20};
constexpr int kStartSliceMilliseconds = 50;

bool ReadPort(const std::string& path, uint16_t& port)
{
    std::ifstream file(path);
    unsigned value = 0;
    if (!(file >> value) || value == 0 || value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}
} // namespace

ServiceStandInProcess::~ServiceStandInProcess()
{
    if (m_Pid > 0)
        Stop(SIGTERM);
}

bool ServiceStandInProcess::Start(const Options& options, std::string& error)
{
    const std::string portFile = options.folder + "/service.port";
    m_LogFile = options.folder + "/service.log";
    unlink(portFile.c_str());
    std::vector<std::string> arguments = {options.program, "--port", "0", "--port-file", portFile,
                                          "--seed", std::to_string(options.seed), "--end-with-stdin"};
    if (!options.stateFolder.empty())
        arguments.insert(arguments.end(), {"--state", options.stateFolder});
    if (!options.settingsFile.empty())
        arguments.insert(arguments.end(), {"--settings", options.settingsFile});
    for (const std::string& fault : options.faults)
        arguments.insert(arguments.end(), {"--fault", fault});
    if (options.requestTimeoutSeconds > 0)
        arguments.insert(arguments.end(), {"--request-timeout", std::to_string(options.requestTimeoutSeconds)});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // Watched before the program starts, so that its port file cannot come unseen.
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 || inotify_add_watch(watch, options.folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0)
    {
        error = "cannot watch " + options.folder;
        if (watch >= 0)
            close(watch);
        return false;
    }
    // The program's standard input is a pipe whose other end only this process holds (close-on-exec,
    // so no other child inherits it): however this process ends, the program sees its input end.
    int parentPipe[2] = {-1, -1};
    if (pipe2(parentPipe, O_CLOEXEC) != 0)
    {
        error = "cannot make the stand-in's pipe";
        close(watch);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, parentPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_LogFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = posix_spawn(&m_Pid, options.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(parentPipe[0]);
    m_ParentEnd = parentPipe[1];
    if (spawned != 0)
    {
        m_Pid = -1;
        close(m_ParentEnd);
        m_ParentEnd = -1;
        close(watch);
        error = "cannot start " + options.program;
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kStandInStartTimeout;
    bool ready = false;
    while (!ready && std::chrono::steady_clock::now() < deadline)
    {
        ready = ReadPort(portFile, m_Port);
        if (ready)
            break;
        int status = 0;
        if (waitpid(m_Pid, &status, WNOHANG) == m_Pid)
        {
            m_Pid = -1;
            close(m_ParentEnd);
            m_ParentEnd = -1;
            break;
        }
        pollfd event{watch, POLLIN, 0};
        if (poll(&event, 1, kStartSliceMilliseconds) > 0)
        {
            char drained[4096];
            while (read(watch, drained, sizeof(drained)) > 0)
            {
            }
        }
    }
    close(watch);
    if (!ready)
    {
        error = "kesto-service did not come up; it wrote:\n" + Log();
        if (m_Pid > 0)
            Stop(SIGKILL);
        return false;
    }
    return true;
}

int ServiceStandInProcess::Stop(int signal)
{
    if (m_Pid <= 0)
        return -1;
    kill(m_Pid, signal);
    int status = 0;
    waitpid(m_Pid, &status, 0);
    m_Pid = -1;
    close(m_ParentEnd);
    m_ParentEnd = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::string ServiceStandInProcess::URL(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

std::string ServiceStandInProcess::Log() const
{
    std::ifstream file(m_LogFile);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
