#include "Tests/Support/FatalSignalReport.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace
{
constexpr int kReportedSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kReportedSignalCount = sizeof(kReportedSignals) / sizeof(kReportedSignals[0]);
struct sigaction g_PreviousActions[kReportedSignalCount];
// Big enough for the report of a stack overflow, which cannot run on the stack that overflowed.
alignas(16) char g_AlternateStack[64 * 1024];
char g_ExecutablePath[4096];

void WriteText(const char* text)
{
    const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void WriteNumber(long value)
{
    char digits[24];
    int length = 0;
    const bool negative = value < 0;
    unsigned long magnitude = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do
    {
        digits[sizeof(digits) - 1 - length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        digits[sizeof(digits) - 1 - length++] = '-';
    const ssize_t ignored = write(STDERR_FILENO, digits + sizeof(digits) - length, length);
    (void)ignored;
}

void WriteHex(uintptr_t value, char* out)
{
    char digits[2 + 16 + 1] = "0x";
    int length = 0;
    char reversed[16];
    do
    {
        reversed[length++] = "0123456789abcdef"[value % 16];
        value /= 16;
    } while (value != 0);
    for (int i = 0; i < length; ++i)
        digits[2 + i] = reversed[length - 1 - i];
    digits[2 + length] = '\0';
    std::memcpy(out, digits, 3 + length);
}

// Names the frames of the test binary itself with functions, files and lines. A handler of a
// dying process may fork and exec; the symbolizer runs outside the broken process.
void SymbolizeOwnFrames(void* const* frames, int frameCount)
{
    Dl_info self = {};
    if (g_ExecutablePath[0] == '\0' || dladdr(reinterpret_cast<void*>(&SymbolizeOwnFrames), &self) == 0 ||
        self.dli_fbase == nullptr)
        return;
    static char offsets[64][2 + 16 + 1];
    static char* argv[64 + 6];
    int argc = 0;
    argv[argc++] = const_cast<char*>("addr2line");
    argv[argc++] = const_cast<char*>("-Cfpi");
    argv[argc++] = const_cast<char*>("-e");
    argv[argc++] = g_ExecutablePath;
    int named = 0;
    for (int i = 0; i < frameCount && named < 64; ++i)
    {
        Dl_info frame = {};
        if (dladdr(frames[i], &frame) == 0 || frame.dli_fbase != self.dli_fbase)
            continue;
        // A return address points past its call; one byte back lies inside the call's line.
        const uintptr_t offset = reinterpret_cast<uintptr_t>(frames[i]) - reinterpret_cast<uintptr_t>(self.dli_fbase);
        WriteHex(offset > 0 ? offset - 1 : offset, offsets[named]);
        argv[argc++] = offsets[named++];
    }
    argv[argc] = nullptr;
    if (named == 0)
        return;
    WriteText("frames of the test binary:\n");
    // Spawned, not forked: fork runs the at-fork handlers, and the sanitizer's take the leak
    // checker's lock, which its own abort at exit still holds (the report would wait forever
    // and a failed test become a time-out). A spawn runs no handlers.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t child = 0;
    if (posix_spawnp(&child, "addr2line", &actions, nullptr, argv, environ) == 0)
    {
        int status = 0;
        waitpid(child, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

void ReportFatalSignal(int signal, siginfo_t* info, void*)
{
    WriteText("\n*** fatal signal ");
    WriteNumber(signal);
    WriteText(" (");
    WriteText(strsignal(signal));
    WriteText(") in thread ");
    WriteNumber(static_cast<long>(syscall(SYS_gettid)));
    WriteText(" of process ");
    WriteNumber(static_cast<long>(getpid()));
    if (signal == SIGSEGV || signal == SIGBUS)
    {
        WriteText(", address ");
        WriteNumber(reinterpret_cast<long>(info->si_addr));
    }
    WriteText("\n");
    void* frames[64];
    const int frameCount = backtrace(frames, 64);
    backtrace_symbols_fd(frames, frameCount, STDERR_FILENO);
    SymbolizeOwnFrames(frames, frameCount);

    // The fault takes its usual course: the previous handler (a sanitizer's, or the default
    // that ends the process) gets the signal again.
    for (int i = 0; i < kReportedSignalCount; ++i)
    {
        if (kReportedSignals[i] == signal)
            sigaction(signal, &g_PreviousActions[i], nullptr);
    }
    if (signal == SIGABRT || info->si_code <= 0)
        raise(signal);
}
} // namespace

void InstallFatalSignalReport()
{
    // The first backtrace loads the unwinder, which must not happen inside the handler.
    void* frame[1];
    backtrace(frame, 1);
    const ssize_t length = readlink("/proc/self/exe", g_ExecutablePath, sizeof(g_ExecutablePath) - 1);
    g_ExecutablePath[length > 0 ? length : 0] = '\0';

    stack_t alternate = {};
    alternate.ss_sp = g_AlternateStack;
    alternate.ss_size = sizeof(g_AlternateStack);
    sigaltstack(&alternate, nullptr);

    struct sigaction action = {};
    action.sa_sigaction = &ReportFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kReportedSignalCount; ++i)
        sigaction(kReportedSignals[i], &action, &g_PreviousActions[i]);
}
