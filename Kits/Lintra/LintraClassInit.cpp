#include "Kits/Lintra/LintraClassInit.h"

#include <mutex>

namespace lintra
{
namespace
{
std::recursive_mutex& ClassInitMutex()
{
    static std::recursive_mutex* mutex = new std::recursive_mutex();
    return *mutex;
}
} // namespace

void RunClassConstructor(ClassInfo* klass)
{
    if (klass == nullptr)
        return;
    // Other threads wait on the lock while a constructor runs; the running thread itself
    // gets through and sees the state Running.
    std::lock_guard<std::recursive_mutex> lock(ClassInitMutex());
    if (klass->initState.load(std::memory_order_acquire) != static_cast<int>(ClassInitState::NotStarted))
        return;
    if (klass->classConstructor == nullptr)
    {
        klass->initState.store(static_cast<int>(ClassInitState::Done), std::memory_order_release);
        return;
    }
    klass->initState.store(static_cast<int>(ClassInitState::Running), std::memory_order_relaxed);
    try
    {
        klass->classConstructor();
    }
    catch (...)
    {
        klass->initState.store(static_cast<int>(ClassInitState::Done), std::memory_order_release);
        throw;
    }
    klass->initState.store(static_cast<int>(ClassInitState::Done), std::memory_order_release);
}
} // namespace lintra
