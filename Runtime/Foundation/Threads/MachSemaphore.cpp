#include "Runtime/Foundation/Threads/MachSemaphore.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <cerrno>

void ReportSemaphoreFailure(const char* verb, int result)
{
    const std::string message = FormatString("Failed to %s a semaphore (errno:%d)\n", verb, result);
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0);
}

MachSemaphore::MachSemaphore()
{
    if (sem_init(&m_Semaphore, 0, 0) != 0)
        ReportSemaphoreFailure("open", errno);
    else
        m_Valid = true;
}

MachSemaphore::~MachSemaphore()
{
    if (m_Valid && sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreFailure("close", errno);
}

void MachSemaphore::Signal()
{
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreFailure("post to", errno);
}

void MachSemaphore::WaitForSignal()
{
    // A signal handler interrupting the wait is not a wake-up: wait again.
    while (sem_wait(&m_Semaphore) != 0)
    {
        if (errno != EINTR)
        {
            ReportSemaphoreFailure("wait on", errno);
            return;
        }
    }
}

bool MachSemaphore::TryWaitForSignal()
{
    for (;;)
    {
        if (sem_trywait(&m_Semaphore) == 0)
            return true;
        if (errno == EAGAIN)
            return false;
        if (errno != EINTR)
        {
            ReportSemaphoreFailure("wait on", errno);
            return true;
        }
    }
}
