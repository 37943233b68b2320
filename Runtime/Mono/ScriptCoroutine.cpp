#include "Runtime/Mono/ScriptCoroutine.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"

#include <cassert>
#include <cstring>
#include <unordered_set>

namespace
{
constexpr const char* kScriptCoroutineFile = "Runtime/Mono/ScriptCoroutine.cpp";
constexpr int32_t kNextFrameMode = kRunDynamicFrameRate | kWaitForNextFrame;

ScriptCoroutineSeams s_CoroutineSeams;
int32_t s_LiveCoroutines = 0;
// Ended records that only their managed handles keep, until the handles' finalizers run.
std::unordered_set<ScriptCoroutine*> s_HeldOnlyByHandles;

void Report(const std::string& text, int line, int32_t mode, int32_t instanceID)
{
    ReportLogMessage(text.c_str(), 0, kScriptCoroutineFile, line, mode, instanceID);
}


int32_t BehaviourInstanceID(const ScriptCoroutine& coroutine)
{
    return coroutine.behaviour != nullptr ? coroutine.behaviour->GetInstanceID() : 0;
}

// The address a native-pointer field (m_Ptr) of a managed handle holds; null without one.
void** NativePointerField(ScriptingObject object)
{
    ScriptingField field = ScriptingClassGetFieldFromName(ScriptingObjectGetClass(object), "m_Ptr");
    if (field == nullptr)
        return nullptr;
    return reinterpret_cast<void**>(reinterpret_cast<char*>(object) + ScriptingFieldGetOffset(field));
}

void FreeRecord(ScriptCoroutine* coroutine)
{
    --s_LiveCoroutines;
    delete coroutine;
}

// The collector does not finalize what is left at exit: the records that only handles keep are
// freed at shutdown, and their handles cleared so that a late finalizer finds nothing.
void FreeRecordsHeldOnlyByHandles()
{
    for (ScriptCoroutine* coroutine : s_HeldOnlyByHandles)
    {
        if (coroutine->handle != nullptr)
        {
            if (void** pointer = NativePointerField(coroutine->handle))
                *pointer = nullptr;
        }
        FreeRecord(coroutine);
    }
    s_HeldOnlyByHandles.clear();
}

const StartupShutdownRegistration s_FreeHeldRecordsAtShutdown(nullptr, &FreeRecordsHeldOnlyByHandles);

// The continuation holds one reference until it has run or was cancelled.
void ScheduleContinuation(ScriptCoroutine& coroutine, float delay, int32_t mode)
{
    DelayedCallManager* calls = GetDelayedCallManagerIfExists();
    if (calls == nullptr || coroutine.behaviour == nullptr)
        return;
    ++coroutine.refCount;
    calls->CallDelayed(&ScriptCoroutine::ContinueCallback, coroutine.behaviour, delay, &coroutine, 0.0f,
                       &ScriptCoroutine::ReleaseCallback, mode);
}

void WaitForCoroutine(ScriptCoroutine& coroutine, ScriptCoroutine& target)
{
    if (target.done)
    {
        ScriptCoroutine::ContinueCallback(coroutine.behaviour, &coroutine);
        return;
    }
    if (target.waiter != nullptr)
    {
        Report("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for "
               "another coroutine!",
               __LINE__, kLogModeLog, BehaviourInstanceID(coroutine));
        return;
    }
    // The waited-for coroutine holds the waiter's reference.
    ++coroutine.refCount;
    target.waiter = &coroutine;
    coroutine.waitingFor = &target;
}

void AbandonOperation(ScriptCoroutine& coroutine)
{
    void* operation = coroutine.asyncOperation;
    coroutine.asyncOperation = nullptr;
    if (operation != nullptr && s_CoroutineSeams.abandonOperation != nullptr)
        s_CoroutineSeams.abandonOperation(operation);
}

// Decides from the yielded value when the next step runs.
void ScheduleFromCurrent(ScriptCoroutine& coroutine, ScriptingObject value)
{
    // An operation waited for before has completed: its hold on the coroutine is over.
    AbandonOperation(coroutine);
    if (value == nullptr)
    {
        ScheduleContinuation(coroutine, 0.0f, kNextFrameMode);
        return;
    }
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    ScriptingClass klass = ScriptingObjectGetClass(value);
    if (IsClassOrSubclassOf(klass, common.waitForSeconds))
    {
        float seconds = 0.0f;
        std::memcpy(&seconds, reinterpret_cast<const char*>(value) + kScriptingBoxedValueOffset, sizeof(seconds));
        ScheduleContinuation(coroutine, seconds, kNextFrameMode);
    }
    else if (IsClassOrSubclassOf(klass, common.waitForFixedUpdate))
        ScheduleContinuation(coroutine, 0.0f, kRunFixedFrameRate);
    else if (IsClassOrSubclassOf(klass, common.waitForEndOfFrame))
        ScheduleContinuation(coroutine, -1.0f, kEndOfFrame);
    else if (IsClassOrSubclassOf(klass, common.coroutine))
    {
        if (ScriptCoroutine* target = CoroutineOfHandle(value))
            WaitForCoroutine(coroutine, *target);
        else
            ScheduleContinuation(coroutine, 0.0f, kNextFrameMode);
    }
    else if (IsClassOrSubclassOf(klass, common.www) && s_CoroutineSeams.waitForDownload != nullptr)
    {
        // A download without native object ends the coroutine; a wait holds its own reference.
        if (s_CoroutineSeams.waitForDownload(value, *coroutine.behaviour, coroutine) == CoroutineWaitResult::ContinueNextFrame)
            ScheduleContinuation(coroutine, 0.0f, kNextFrameMode);
    }
    else if (IsClassOrSubclassOf(klass, common.asyncOperation) && s_CoroutineSeams.waitForOperation != nullptr &&
             *NativePointerField(value) != nullptr)
    {
        void* operation = *NativePointerField(value);
        switch (s_CoroutineSeams.waitForOperation(operation, *coroutine.behaviour, coroutine))
        {
        case CoroutineWaitResult::Waiting:
            ++coroutine.refCount;
            coroutine.asyncOperation = operation;
            break;
        case CoroutineWaitResult::ContinueNextFrame:
            ScheduleContinuation(coroutine, 0.0f, kNextFrameMode);
            break;
        case CoroutineWaitResult::Ends:
            break;
        }
    }
    else
        ScheduleContinuation(coroutine, 0.0f, kNextFrameMode);
}

bool HasCreatingMethodName(void* userData, void* name)
{
    auto* coroutine = static_cast<ScriptCoroutine*>(userData);
    return coroutine->creatingMethod != kNullScriptingMethod &&
           std::strcmp(ScriptingMethodGetName(coroutine->creatingMethod), static_cast<const char*>(name)) == 0;
}

bool HasEnumerator(void* userData, void* enumerator)
{
    return static_cast<ScriptCoroutine*>(userData)->enumerator == enumerator;
}

bool IsCoroutine(void* userData, void* coroutine)
{
    return userData == coroutine;
}
} // namespace

void ScriptCoroutineListNode::Unlink()
{
    if (next == nullptr)
        return;
    prev->next = next;
    next->prev = prev;
    prev = next = nullptr;
}

ScriptCoroutineList::~ScriptCoroutineList()
{
    while (!IsEmpty())
        m_Head.next->Unlink();
}

ScriptCoroutine* ScriptCoroutineList::Front()
{
    return IsEmpty() ? nullptr : static_cast<ScriptCoroutine*>(m_Head.next);
}

ScriptCoroutine* ScriptCoroutineList::After(ScriptCoroutineListNode& node)
{
    return node.next == &m_Head ? nullptr : static_cast<ScriptCoroutine*>(node.next);
}

void ScriptCoroutineList::PushBack(ScriptCoroutineListNode& node)
{
    assert(!node.IsInList());
    node.prev = m_Head.prev;
    node.next = &m_Head;
    m_Head.prev->next = &node;
    m_Head.prev = &node;
}

int32_t ScriptCoroutineList::Count() const
{
    int32_t count = 0;
    for (const ScriptCoroutineListNode* node = m_Head.next; node != &m_Head; node = node->next)
        ++count;
    return count;
}

void ScriptCoroutine::ContinueCallback(Object* object, void* userData)
{
    auto* coroutine = static_cast<ScriptCoroutine*>(userData);
    if (object == nullptr || coroutine->behaviour != object)
    {
        Report("Coroutine continue failure", __LINE__, kLogModeError, 0);
        return;
    }
    Continue(coroutine);
}

void ScriptCoroutine::ReleaseCallback(void* userData)
{
    Release(static_cast<ScriptCoroutine*>(userData));
}

void ScriptCoroutine::Continue(ScriptCoroutine* coroutine)
{
    assert(coroutine->behaviour != nullptr);
    ++coroutine->refCount;
    const int32_t contextID = BehaviourInstanceID(*coroutine);

    ScriptingInvocationNoArgs moveNext(coroutine->moveNext);
    moveNext.object = coroutine->enumerator;
    moveNext.objectInstanceIDContextForException = contextID;
    ScriptingException exception = nullptr;
    const bool more = moveNext.InvokeBoolean(&exception);

    const int32_t noted = coroutine->refCount;
    Release(coroutine);
    if (noted == 1 || exception != nullptr)
        return;

    if (more)
    {
        if (coroutine->behaviour == nullptr)
            return;
        ScriptingInvocationNoArgs current(coroutine->current);
        current.object = coroutine->enumerator;
        current.objectInstanceIDContextForException = contextID;
        ScriptingObject value = current.Invoke(&exception);
        if (exception != nullptr)
            return;
        ScheduleFromCurrent(*coroutine, value);
        return;
    }

    if (ScriptCoroutine* waiter = coroutine->waiter)
    {
        waiter->waitingFor = nullptr;
        coroutine->waiter = nullptr;
        if (waiter->behaviour != nullptr)
            Continue(waiter);
        Release(waiter);
    }
}

void ScriptCoroutine::Release(ScriptCoroutine* coroutine)
{
    if (--coroutine->refCount > 0)
        return;
    assert(coroutine->refCount == 0);
    coroutine->done = true;
    if (ScriptCoroutine* waiter = coroutine->waiter)
    {
        coroutine->waiter = nullptr;
        waiter->waitingFor = nullptr;
        Release(waiter);
    }
    if (ScriptCoroutine* target = coroutine->waitingFor)
    {
        target->waiter = nullptr;
        coroutine->waitingFor = nullptr;
    }
    coroutine->Unlink();
    AbandonOperation(*coroutine);
    if (coroutine->enumeratorHandle != 0)
    {
        ScriptingGCHandleFree(coroutine->enumeratorHandle);
        coroutine->enumeratorHandle = 0;
        coroutine->enumerator = nullptr;
    }
    if (!coroutine->heldByHandle)
        FreeRecord(coroutine);
    else
        s_HeldOnlyByHandles.insert(coroutine);
}

void ScriptCoroutine::ReleaseHandle(ScriptCoroutine* coroutine)
{
    if (coroutine == nullptr || !coroutine->heldByHandle)
        return;
    coroutine->handle = nullptr;
    if (coroutine->refCount > 0)
    {
        coroutine->heldByHandle = false;
        return;
    }
    s_HeldOnlyByHandles.erase(coroutine);
    if (coroutine->IsInList())
    {
        Report("coroutine->IsInList()", __LINE__, kLogModeError, 0);
        coroutine->Unlink();
    }
    FreeRecord(coroutine);
}

void ScriptCoroutine::Detach(ScriptCoroutine* coroutine)
{
    coroutine->Unlink();
    coroutine->behaviour = nullptr;
    if (ScriptCoroutine* target = coroutine->waitingFor)
    {
        target->waiter = nullptr;
        coroutine->waitingFor = nullptr;
        Release(coroutine);
    }
    else if (coroutine->asyncOperation != nullptr)
    {
        AbandonOperation(*coroutine);
        Release(coroutine);
    }
}

ScriptingObject CreateCoroutineHandle(ScriptCoroutine* coroutine)
{
    ScriptingClass klass = GetCommonScriptingClasses().coroutine;
    if (coroutine == nullptr || klass == nullptr)
        return nullptr;
    ScriptingObject handle = ScriptingObjectNew(klass);
    void** pointer = handle != nullptr ? NativePointerField(handle) : nullptr;
    if (pointer == nullptr)
        return nullptr;
    *pointer = coroutine;
    coroutine->heldByHandle = true;
    coroutine->handle = handle;
    return handle;
}

ScriptCoroutine* CoroutineOfHandle(ScriptingObject handle)
{
    if (handle == nullptr || !IsClassOrSubclassOf(ScriptingObjectGetClass(handle), GetCommonScriptingClasses().coroutine))
        return nullptr;
    void** pointer = NativePointerField(handle);
    return pointer != nullptr ? static_cast<ScriptCoroutine*>(*pointer) : nullptr;
}

void ReleaseCoroutineOfHandle(ScriptingObject handle)
{
    ScriptCoroutine* coroutine = CoroutineOfHandle(handle);
    if (coroutine == nullptr)
        return;
    *NativePointerField(handle) = nullptr;
    ScriptCoroutine::ReleaseHandle(coroutine);
}

int32_t GetLiveScriptCoroutineCount()
{
    return s_LiveCoroutines;
}

void SetScriptCoroutineSeams(const ScriptCoroutineSeams& seams)
{
    s_CoroutineSeams = seams;
}

const ScriptCoroutineSeams& GetScriptCoroutineSeams()
{
    return s_CoroutineSeams;
}

// The behaviour's side.

ScriptCoroutine* MonoBehaviour::StartCoroutine(ScriptingObject enumerator, ScriptingMethod creatingMethod)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    ScriptingMethod moveNext = kNullScriptingMethod;
    ScriptingMethod current = kNullScriptingMethod;
    if (enumerator != nullptr && common.iEnumeratorMoveNext != kNullScriptingMethod &&
        common.iEnumeratorGetCurrent != kNullScriptingMethod)
    {
        moveNext = ScriptingObjectGetVirtualMethod(enumerator, common.iEnumeratorMoveNext);
        current = ScriptingObjectGetVirtualMethod(enumerator, common.iEnumeratorGetCurrent);
    }
    if (moveNext == kNullScriptingMethod || current == kNullScriptingMethod)
    {
        const std::string text = creatingMethod != kNullScriptingMethod
                                     ? FormatString("Coroutine '%s' couldn't be started!",
                                                    ScriptingMethodGetName(creatingMethod))
                                     : std::string("Coroutine couldn't be started!");
        Report(text, __LINE__, kLogModeLog, GetInstanceID());
        return nullptr;
    }

    auto* coroutine = new ScriptCoroutine();
    ++s_LiveCoroutines;
    coroutine->enumerator = enumerator;
    coroutine->enumeratorHandle = ScriptingGCHandleNew(enumerator);
    coroutine->creatingMethod = creatingMethod;
    coroutine->moveNext = moveNext;
    coroutine->current = current;
    coroutine->behaviour = this;
    m_Coroutines.PushBack(*coroutine);

    // The first step runs inside the start.
    ScriptCoroutine::Continue(coroutine);
    const int32_t noted = coroutine->refCount;
    ScriptCoroutine::Release(coroutine);
    return noted < 2 ? nullptr : coroutine;
}

ScriptingObject MonoBehaviour::StartCoroutineManaged(ScriptingObject enumerator)
{
    if (!GameObjectIsActive())
    {
        Report(FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!",
                            GetName().c_str()),
               __LINE__, kLogModeError, GetInstanceID());
        return nullptr;
    }
    return CreateCoroutineHandle(StartCoroutine(enumerator, kNullScriptingMethod));
}

ScriptingObject MonoBehaviour::StartCoroutineByName(const char* name, ScriptingObject argument)
{
    const char* shownName = name != nullptr ? name : "";
    if (!GameObjectIsActive())
    {
        Report(FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!",
                            shownName, GetName().c_str()),
               __LINE__, kLogModeError, GetInstanceID());
        return nullptr;
    }
    const ScriptingMethod method = FindMethodByName(name);
    if (method == kNullScriptingMethod)
    {
        Report(FormatString("Coroutine '%s' couldn't be started!", shownName), __LINE__, kLogModeError,
               GetInstanceID());
        return nullptr;
    }
    return CreateCoroutineHandle(CallMethodOrStartCoroutine(method, argument));
}

ScriptCoroutine* MonoBehaviour::StartCoroutineIfEnumerator(ScriptingMethod method, ScriptingObject result)
{
    const ScriptingClass enumeratorClass = GetCommonScriptingClasses().systemCollectionsIEnumerator;
    if (result == nullptr || enumeratorClass == nullptr ||
        ScriptingTypeGetClass(ScriptingMethodGetReturnType(method)) != enumeratorClass)
        return nullptr;
    return StartCoroutine(result, method);
}

void MonoBehaviour::StopCoroutineByName(const char* name)
{
    if (name == nullptr)
        return;
    if (DelayedCallManager* calls = GetDelayedCallManagerIfExists())
        calls->CancelCallDelayed(GetInstanceID(), &ScriptCoroutine::ContinueCallback, &HasCreatingMethodName,
                                 const_cast<char*>(name));
    for (ScriptCoroutine* coroutine = m_Coroutines.Front(); coroutine != nullptr; coroutine = m_Coroutines.After(*coroutine))
    {
        if (HasCreatingMethodName(coroutine, const_cast<char*>(name)))
        {
            ScriptCoroutine::Detach(coroutine);
            return;
        }
    }
}

void MonoBehaviour::StopCoroutineByEnumerator(ScriptingObject enumerator)
{
    if (enumerator == nullptr)
        return;
    if (DelayedCallManager* calls = GetDelayedCallManagerIfExists())
        calls->CancelCallDelayed(GetInstanceID(), &ScriptCoroutine::ContinueCallback, &HasEnumerator, enumerator);
    for (ScriptCoroutine* coroutine = m_Coroutines.Front(); coroutine != nullptr; coroutine = m_Coroutines.After(*coroutine))
    {
        if (coroutine->enumerator == enumerator)
        {
            ScriptCoroutine::Detach(coroutine);
            return;
        }
    }
}

void MonoBehaviour::StopCoroutine(ScriptCoroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    // Held across the cancel, whose clean-up may drop the last reference.
    ++coroutine->refCount;
    if (DelayedCallManager* calls = GetDelayedCallManagerIfExists())
        calls->CancelCallDelayed(GetInstanceID(), &ScriptCoroutine::ContinueCallback, &IsCoroutine, coroutine);
    ScriptCoroutine::Detach(coroutine);
    ScriptCoroutine::Release(coroutine);
}

void MonoBehaviour::StopAllCoroutines()
{
    if (m_Coroutines.IsEmpty())
        return;
    if (DelayedCallManager* calls = GetDelayedCallManagerIfExists())
    {
        const DelayedCallFunction poll = s_CoroutineSeams.downloadPollCallback != nullptr ? s_CoroutineSeams.downloadPollCallback
                                                                                 : &ScriptCoroutine::ContinueCallback;
        calls->CancelCallsOfEither(GetInstanceID(), &ScriptCoroutine::ContinueCallback, poll);
    }
    while (ScriptCoroutine* coroutine = m_Coroutines.Front())
        ScriptCoroutine::Detach(coroutine);
}
