#include "Tests/Window/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace
{
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& override : overrides)
            replaced = replaced || override.substr(0, override.find('=')) == name;
        if (!replaced)
            merged.push_back(text);
    }
    merged.insert(merged.end(), overrides.begin(), overrides.end());
    return merged;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}
} // namespace

ChildProcess::~ChildProcess()
{
    Kill();
}

bool ChildProcess::Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                         const std::string& logPath, int passedFd, std::string& error)
{
    if (arguments.empty())
    {
        error = "no program";
        return false;
    }
    const std::string program = FindProgram(arguments[0]);
    if (program.empty())
    {
        error = arguments[0] + " was not found";
        return false;
    }
    std::vector<std::string> argumentTexts = arguments;
    std::vector<std::string> environmentTexts = MergedEnvironment(environment);
    std::vector<char*> argv = Pointers(argumentTexts);
    std::vector<char*> envp = Pointers(environmentTexts);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (passedFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, passedFd, 3);
    pid_t pid = -1;
    const int result = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
    {
        error = "cannot start " + program + ": " + std::strerror(result);
        return false;
    }
    m_Pid = pid;
    m_PidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    return true;
}

int ChildProcess::WaitForExit(int timeoutMilliseconds)
{
    if (m_Pid <= 0)
        return -1;
    int status = 0;
    if (m_PidFd >= 0)
    {
        // The descriptor becomes readable when the process ends: a wait with a deadline.
        pollfd watch = {m_PidFd, POLLIN, 0};
        int ready = 0;
        do
            ready = poll(&watch, 1, timeoutMilliseconds);
        while (ready < 0 && errno == EINTR);
        if (ready == 0 || waitpid(m_Pid, &status, 0) != m_Pid)
            return -1;
    }
    else
    {
        // Without process descriptors: look in short steps until the deadline.
        constexpr int kStepMilliseconds = 5;
        int waited = 0;
        pid_t ended = 0;
        while ((ended = waitpid(m_Pid, &status, WNOHANG)) == 0 && waited < timeoutMilliseconds)
        {
            poll(nullptr, 0, kStepMilliseconds);
            waited += kStepMilliseconds;
        }
        if (ended != m_Pid)
            return -1;
    }
    m_Pid = -1;
    if (m_PidFd >= 0)
        close(m_PidFd);
    m_PidFd = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ChildProcess::Kill()
{
    if (m_Pid <= 0)
        return;
    kill(m_Pid, SIGKILL);
    int status = 0;
    waitpid(m_Pid, &status, 0);
    m_Pid = -1;
    if (m_PidFd >= 0)
        close(m_PidFd);
    m_PidFd = -1;
}

bool ChildProcess::SendSignal(int signal)
{
    return m_Pid > 0 && kill(m_Pid, signal) == 0;
}

int RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const std::string& logPath, int timeoutMilliseconds, std::string& error)
{
    ChildProcess process;
    if (!process.Start(arguments, environment, logPath, -1, error))
        return -1;
    const int status = process.WaitForExit(timeoutMilliseconds);
    if (status < 0)
    {
        error = arguments[0] + " did not end within " + std::to_string(timeoutMilliseconds) + " ms";
        process.Kill();
    }
    return status;
}

std::vector<std::string> WithPlayerSanitizerOptions(std::vector<std::string> environment)
{
#if defined(KESTO_SANITIZE)
    const char* options = std::getenv("ASAN_OPTIONS");
    environment.push_back(std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") + ":detect_leaks=0");
#endif
    return environment;
}

std::string FindProgram(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size())
    {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool WaitForLogText(const std::string& path, const std::string& text, int timeoutMilliseconds)
{
    constexpr int kStepMilliseconds = 5;
    for (int waited = 0; waited < timeoutMilliseconds; waited += kStepMilliseconds)
    {
        if (ReadTextFile(path).find(text) != std::string::npos)
            return true;
        poll(nullptr, 0, kStepMilliseconds);
    }
    return false;
}

std::string TailOfFile(const std::string& path, int lines)
{
    std::ifstream file(path);
    std::deque<std::string> kept;
    std::string line;
    while (std::getline(file, line))
    {
        kept.push_back(line);
        if (static_cast<int>(kept.size()) > lines)
            kept.pop_front();
    }
    std::string text;
    for (const std::string& entry : kept)
        text += entry + "\n";
    return text;
}
