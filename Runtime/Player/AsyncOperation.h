#pragma once

#include <atomic>
#include <cstdint>

class Object;

// A long-running request that scripts can wait for (level loads, unused-asset collections).
// Shared between threads by reference count: the requester, the preload queue, a managed
// wrapper and a waiting coroutine each hold one; the last release deletes it. The completion
// callback and its fields belong to the main thread.
class AsyncOperation
{
public:
    using CompletionCallback = void (*)(Object* context, void* userData);
    using CleanupFunction = void (*)(void* userData);

    AsyncOperation() = default;
    virtual ~AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    void Retain();
    void Release();
    int32_t GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_seq_cst); }

    virtual bool IsDone() const = 0;
    virtual float GetProgress() const = 0;
    virtual int32_t GetPriority() const { return 0; }
    virtual void SetPriority(int32_t) {}
    virtual bool GetAllowSceneActivation() const { return true; }
    virtual void SetAllowSceneActivation(bool) {}
    // The loading-thread part.
    virtual void Perform() = 0;
    // The main-thread part, run only when HasIntegrateMainThread answers true.
    virtual void IntegrateMainThread() = 0;
    virtual bool HasIntegrateMainThread() const = 0;
    virtual bool MustCompleteNextFrame() const = 0;

    // The context is kept by instance ID (0 for null); all nulls clear the callback.
    void SetCompletionCallback(CompletionCallback callback, Object* context, void* userData, CleanupFunction cleanup);
    bool HasCompletionCallback() const { return m_Callback != nullptr; }
    // Calls the callback when its context still resolves to an object, then the cleanup; runs
    // at most once.
    void InvokeCompletionCallback();
    // The cleanup without the callback.
    void CancelCompletionCallback();

private:
    void ClearCompletionCallback();

    std::atomic<int32_t> m_ReferenceCount{1};
    CompletionCallback m_Callback = nullptr;
    CleanupFunction m_Cleanup = nullptr;
    void* m_UserData = nullptr;
    int32_t m_ContextInstanceID = 0;
};

// The script runtime's side of a coroutine that yields an operation: how to resume it and how
// to drop the coroutine's reference to itself. Installed by the script runtime bridge.
struct CoroutineResumeFunctions
{
    // Runs on the main thread when the operation completes; behaviour is the coroutine's owner.
    void (*resume)(Object* behaviour, void* coroutine) = nullptr;
    void (*release)(void* coroutine) = nullptr;
};

enum class CoroutineYieldResult
{
    // The coroutine goes on in the next frame (operation done, or already yielded elsewhere).
    ContinueNextFrame,
    // The operation holds the coroutine and resumes it on completion.
    WaitForCompletion,
};

// A coroutine of the behaviour yields the operation: a finished operation lets it go on next
// frame; an unfinished one without a waiter takes the coroutine as its completion callback and
// is retained; a second waiter gets the "can only be yielded once" error and goes on next frame.
CoroutineYieldResult YieldOperationFromCoroutine(AsyncOperation& operation, Object* behaviour, void* coroutine,
                                                 const CoroutineResumeFunctions& functions);
// A coroutine released before the operation finished: the callback is cleared with nulls and
// the coroutine's reference released.
void AbandonOperationFromCoroutine(AsyncOperation& operation);
