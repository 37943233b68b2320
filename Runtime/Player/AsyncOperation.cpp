#include "Runtime/Player/AsyncOperation.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"

#include <cassert>

AsyncOperation::~AsyncOperation() = default;

void AsyncOperation::Retain()
{
    m_ReferenceCount.fetch_add(1, std::memory_order_seq_cst);
}

void AsyncOperation::Release()
{
    const int32_t previous = m_ReferenceCount.fetch_sub(1, std::memory_order_seq_cst);
    assert(previous > 0);
    if (previous == 1)
        delete this;
}

void AsyncOperation::SetCompletionCallback(CompletionCallback callback, Object* context, void* userData,
                                           CleanupFunction cleanup)
{
    m_Callback = callback;
    m_ContextInstanceID = context != nullptr ? context->GetInstanceID() : 0;
    m_UserData = userData;
    m_Cleanup = cleanup;
}

void AsyncOperation::ClearCompletionCallback()
{
    m_Callback = nullptr;
    m_Cleanup = nullptr;
    m_UserData = nullptr;
    m_ContextInstanceID = 0;
}

void AsyncOperation::InvokeCompletionCallback()
{
    if (m_Callback == nullptr)
        return;
    // Cleared before anything runs, so that a callback that completes the operation again
    // (or sets a new waiter) is not run twice.
    const CompletionCallback callback = m_Callback;
    const CleanupFunction cleanup = m_Cleanup;
    void* const userData = m_UserData;
    const int32_t contextID = m_ContextInstanceID;
    ClearCompletionCallback();
    // The waiting behaviour may have been destroyed meanwhile: then only the cleanup runs.
    if (Object* context = DereferenceInstanceID(contextID))
        callback(context, userData);
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::CancelCompletionCallback()
{
    if (m_Callback == nullptr)
        return;
    const CleanupFunction cleanup = m_Cleanup;
    void* const userData = m_UserData;
    ClearCompletionCallback();
    if (cleanup != nullptr)
        cleanup(userData);
}

CoroutineYieldResult YieldOperationFromCoroutine(AsyncOperation& operation, Object* behaviour, void* coroutine,
                                                 const CoroutineResumeFunctions& functions)
{
    if (operation.IsDone())
        return CoroutineYieldResult::ContinueNextFrame;
    if (operation.HasCompletionCallback())
    {
        ReportLogMessage("This asynchronous operation is already being yielded from another coroutine. An "
                         "asynchronous operation can only be yielded once.",
                         0, "", __LINE__, kLogModeError, 0);
        return CoroutineYieldResult::ContinueNextFrame;
    }
    operation.SetCompletionCallback(functions.resume, behaviour, coroutine, functions.release);
    operation.Retain();
    return CoroutineYieldResult::WaitForCompletion;
}

void AbandonOperationFromCoroutine(AsyncOperation& operation)
{
    operation.SetCompletionCallback(nullptr, nullptr, nullptr, nullptr);
    operation.Release();
}
