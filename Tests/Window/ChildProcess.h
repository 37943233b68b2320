#pragma once

#include <string>
#include <vector>

// A program the test starts and waits for with a deadline; whatever it prints goes to a log
// file the test can show when it fails. A process still running when the object goes away is
// killed.
class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts arguments[0] (a path, or a name looked up on PATH) with the process's environment
    // plus environment ("NAME=value" entries replace those of the same name). passedFd, when not
    // negative, is handed to the child as descriptor 3. False with a reason in error.
    bool Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const std::string& logPath, int passedFd, std::string& error);
    // The exit status (128 + signal when killed by one), or -1 when the deadline passed first.
    int WaitForExit(int timeoutMilliseconds);
    void Kill();
    // Sends the signal to the running process; false when none runs or it cannot be sent.
    bool SendSignal(int signal);
    bool Running() const { return m_Pid > 0; }

private:
    int m_Pid = -1;
    int m_PidFd = -1;
};

// Runs a program to its end; its exit status, or -1 when it did not end within the deadline
// (it is killed then) or could not start (the reason in error).
int RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
               const std::string& logPath, int timeoutMilliseconds, std::string& error);

// A player's environment under the sanitizers: its exit skips the leak scan. The player's main
// thread reaches a loaded library's thread-local block that the allocator may place 16 bytes into
// a page, which the leak checker's runtime takes for the C library's own block header and reads as
// a range from a small address, faulting its tracer; which runs meet that depends on the heap's
// layout. The address and undefined-behaviour checks still run. Other builds: unchanged.
std::vector<std::string> WithPlayerSanitizerOptions(std::vector<std::string> environment);

// A program's path found on PATH (or the given path when it has a slash); empty when missing.
std::string FindProgram(const std::string& name);

// A text file whole; empty when it cannot be read.
std::string ReadTextFile(const std::string& path);
// Waits, looking in short steps, until the log holds the text or the deadline passed; whether
// the text arrived.
bool WaitForLogText(const std::string& path, const std::string& text, int timeoutMilliseconds);
// The last lines of a text file, for failure messages.
std::string TailOfFile(const std::string& path, int lines);
