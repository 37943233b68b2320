#include "Runtime/Bindings/YieldInstructionBindings.h"

#include "Runtime/Bindings/CoroutineWaits.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/MainThreadReleases.h"
#include "Runtime/Mono/ScriptCoroutine.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Player/AsyncOperation.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

#include <atomic>

namespace
{
// The handle gives up its pointer before the release is handed over, so a second release of
// the same handle (a finalizer that ran once already, a script calling it again) finds null.
template <class Handle>
void* TakePointer(Handle* self)
{
    return reinterpret_cast<void*>(std::atomic_ref<intptr_t>(self->m_Ptr).exchange(0));
}

void ReleaseCoroutineRecord(void* record)
{
    ScriptCoroutine::ReleaseHandle(static_cast<ScriptCoroutine*>(record));
}

void ReleaseOperation(void* operation)
{
    static_cast<AsyncOperation*>(operation)->Release();
}

void Coroutine_ReleaseCoroutine(KestoEngine::Coroutine* self)
{
    if (self == nullptr)
        return;
    ReleaseOnMainThread(&ReleaseCoroutineRecord, TakePointer(self));
}

// A handle without operation (a script made one with new) has nothing to let go of.
void AsyncOperation_InternalDestroy(KestoEngine::AsyncOperation* self)
{
    if (self == nullptr)
        return;
    ReleaseOnMainThread(&ReleaseOperation, TakePointer(self));
}

int32_t AsyncOperation_get_isDone(KestoEngine::AsyncOperation* self)
{
    if (self == nullptr || self->m_Ptr == 0)
        RaiseNullReferenceException("GetRef");
    return reinterpret_cast<AsyncOperation*>(self->m_Ptr)->IsDone() ? 1 : 0;
}
} // namespace

void RegisterYieldInstructionBindings()
{
    RegisterInternalCall("KestoEngine.Coroutine::ReleaseCoroutine", &Coroutine_ReleaseCoroutine);
    RegisterInternalCall("KestoEngine.AsyncOperation::InternalDestroy", &AsyncOperation_InternalDestroy);
    RegisterInternalCall("KestoEngine.AsyncOperation::get_isDone", &AsyncOperation_get_isDone);
    InstallCoroutineWaits();
}
