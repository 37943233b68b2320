#include "Runtime/Bindings/CoroutineWaits.h"

#include "Platform/iOS/WWW.h"
#include "Runtime/Bindings/MainThreadReleases.h"
#include "Runtime/Bindings/ManagerForCall.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptCoroutine.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/PlayerLoop.h"
#include "ScriptingAPI/Application/PlatformServices.h"

namespace
{
CoroutineWaitResult WaitForOperation(void* operation, MonoBehaviour& behaviour, ScriptCoroutine& coroutine)
{
    const CoroutineResumeFunctions functions{&ScriptCoroutine::ContinueCallback, &ScriptCoroutine::ReleaseCallback};
    return YieldOperationFromCoroutine(*static_cast<AsyncOperation*>(operation), &behaviour, &coroutine, functions) ==
                   CoroutineYieldResult::WaitForCompletion
               ? CoroutineWaitResult::Waiting
               : CoroutineWaitResult::ContinueNextFrame;
}

void AbandonOperation(void* operation)
{
    AbandonOperationFromCoroutine(*static_cast<AsyncOperation*>(operation));
}

// A coroutine stopped while it waited has no behaviour any more and is not resumed; the wait's
// clean-up still drops its reference.
void ResumeAfterDownload(void* record)
{
    auto* coroutine = static_cast<ScriptCoroutine*>(record);
    if (coroutine->behaviour != nullptr)
        ScriptCoroutine::ContinueCallback(coroutine->behaviour, coroutine);
}

CoroutineWaitResult WaitForDownload(ScriptingObject download, MonoBehaviour& behaviour, ScriptCoroutine& coroutine)
{
    auto* request = reinterpret_cast<WWW*>(static_cast<KestoEngine::WWW*>(download)->m_Ptr);
    if (request == nullptr)
        return CoroutineWaitResult::Ends;
    // The wait's reference, dropped by its clean-up.
    ++coroutine.refCount;
    if (!WaitForWWW(request, &ResumeAfterDownload, &behaviour, &coroutine, &ScriptCoroutine::ReleaseCallback))
    {
        --coroutine.refCount;
        ReportMissingManager("DelayedCallManager", "yield return WWW");
        return CoroutineWaitResult::Ends;
    }
    return CoroutineWaitResult::Waiting;
}
} // namespace

void InstallCoroutineWaits()
{
    ScriptCoroutineSeams seams;
    seams.waitForOperation = &WaitForOperation;
    seams.abandonOperation = &AbandonOperation;
    seams.waitForDownload = &WaitForDownload;
    seams.downloadPollCallback = &PollWWWWait;
    SetScriptCoroutineSeams(seams);
    GetPlayerLoopHooks().finalizeScriptHandles = &FinalizeScriptHandlesAtFrameEnd;
}
