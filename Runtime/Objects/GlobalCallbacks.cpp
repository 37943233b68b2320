#include "Runtime/Objects/GlobalCallbacks.h"

namespace
{
// Constant-initialised, so valid before any static constructor runs.
constinit GlobalCallbacks g_GlobalCallbacks = {};
} // namespace

void CallbackArray::Register(GlobalCallback callback)
{
    for (GlobalCallback& slot : m_Slots)
    {
        if (slot == nullptr)
        {
            slot = callback;
            return;
        }
    }
}

void CallbackArray::Unregister(GlobalCallback callback)
{
    for (GlobalCallback& slot : m_Slots)
    {
        if (slot == callback)
            slot = nullptr;
    }
}

void CallbackArray::Invoke()
{
    for (int i = 0; i < kSlotCount; ++i)
    {
        if (const GlobalCallback callback = m_Slots[i])
            callback();
    }
}

bool CallbackArray::HasCallbacks() const
{
    for (const GlobalCallback callback : m_Slots)
        if (callback != nullptr)
            return true;
    return false;
}

GlobalCallbacks& GetGlobalCallbacks()
{
    return g_GlobalCallbacks;
}
