#pragma once

#include <semaphore.h>

// A counting semaphore that starts at zero. Failures are logged and the call returns as if
// it had succeeded, so that waiters do not spin on an error.
class MachSemaphore
{
public:
    MachSemaphore();
    ~MachSemaphore();
    MachSemaphore(const MachSemaphore&) = delete;
    MachSemaphore& operator=(const MachSemaphore&) = delete;

    void Signal();
    void WaitForSignal();
    // Takes a signal when one is there; never blocks.
    bool TryWaitForSignal();

private:
    sem_t m_Semaphore;
    bool m_Valid = false;
};

// Logs a failed semaphore operation with its verb ("open", "close", "wait on", "post to").
void ReportSemaphoreFailure(const char* verb, int result);
