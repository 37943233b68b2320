#include "Kits/Host/HostQuitSignals.h"

#include <atomic>
#include <csignal>

namespace
{
// The handler may run on any of the process's threads while the main thread reads these: lock-free
// atomics are both safe in a handler and seen across threads.
std::atomic<int> s_SignalsReceived{0};
std::atomic<int> s_SignalsTaken{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnQuitSignal(int signalNumber)
{
    if (s_SignalsReceived.fetch_add(1) == 0)
        return;
    // The second one: the default action ends the process with the signal as its status.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}
} // namespace

void HostInstallQuitSignalHandlers()
{
    s_SignalsReceived = 0;
    s_SignalsTaken = 0;
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Either signal waits while the handler runs for the other, so two in a row count as two.
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    // A sleep or read cut short resumes; the run loop wakes at its next due time anyway.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool HostQuitSignalPending()
{
    return s_SignalsReceived > s_SignalsTaken;
}

bool HostTakeQuitSignal()
{
    if (!HostQuitSignalPending())
        return false;
    s_SignalsTaken.store(s_SignalsReceived.load());
    return true;
}
