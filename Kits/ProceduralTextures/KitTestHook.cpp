#include "Kits/ProceduralTextures/KitTestHook.h"

#include <atomic>

namespace proceduralkit
{
namespace
{
std::atomic<int32_t> s_FailingCall{static_cast<int32_t>(KitCall::None)};
std::atomic<int32_t> s_CallsBeforeFailing{0};
std::atomic<int32_t> s_Pushes{0};
std::atomic<int32_t> s_Links{0};
std::atomic<int32_t> s_Computations{0};
} // namespace

void SetFailingCall(KitCall call, int32_t failAfter)
{
    s_CallsBeforeFailing.store(failAfter);
    s_FailingCall.store(static_cast<int32_t>(call));
}

bool ShouldFail(KitCall call)
{
    if (s_FailingCall.load() != static_cast<int32_t>(call))
        return false;
    if (s_CallsBeforeFailing.fetch_sub(1) != 0)
        return false;
    s_FailingCall.store(static_cast<int32_t>(KitCall::None));
    return true;
}

KitCounters GetKitCounters()
{
    return KitCounters{s_Pushes.load(), s_Links.load(), s_Computations.load()};
}

void ResetKitCounters()
{
    s_Pushes.store(0);
    s_Links.store(0);
    s_Computations.store(0);
}

void CountPush()
{
    ++s_Pushes;
}

void CountLink()
{
    ++s_Links;
}

void CountComputation()
{
    ++s_Computations;
}
} // namespace proceduralkit
