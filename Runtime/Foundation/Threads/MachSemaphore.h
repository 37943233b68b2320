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

private:
    sem_t m_Semaphore;
    bool m_Valid = false;
};

// Logs a failed semaphore operation with its verb ("open", "close", "wait on", "post to").
void ReportSemaphoreFailure(const char* verb, int result);
