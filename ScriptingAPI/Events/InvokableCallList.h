#pragma once

#include "Kits/Lintra/LintraList.h"
#include "ScriptingAPI/Events/BaseInvokableCall.h"

// KestoEngine.Events.InvokableCallList: an event's callable listeners, the stored ones apart
// from the run-time ones, and the snapshot one invocation walks.
namespace KestoEngine::Events
{
struct InvokableCallList : lintra::Object
{
    LINTRA_OBJECT(InvokableCallList, lintra::Object)

    lintra::List<BaseInvokableCall*>* m_PersistentCalls;
    lintra::List<BaseInvokableCall*>* m_RuntimeCalls;
    lintra::List<BaseInvokableCall*>* m_ExecutingCalls;

    void ctor();
    static InvokableCallList* New();

    void AddPersistentInvokableCall(BaseInvokableCall* call);
    void AddListener(BaseInvokableCall* call);
    // Removes every run-time call that runs `method` on `targetObj`; stored calls stay.
    void RemoveListener(lintra::Object* targetObj, System::Reflection::MethodInfo* method);
    void ClearPersistent();
    // Stored calls first, then run-time ones, each in the order added. Calls added or removed
    // meanwhile count from the next invocation. What a listener raises propagates and the
    // listeners after it are skipped. A listener may invoke the event again: the nested
    // invocation runs all listeners, then the outer one goes on where it was.
    void Invoke(lintra::ArrayOf<lintra::Object*>* parameters);
    // Whether an invocation is under way (a listener is running).
    bool IsInvoking();
};

void LinkInvokableCallListClasses();
} // namespace KestoEngine::Events
