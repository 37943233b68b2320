#pragma once

#include "Kits/Lintra/LintraList.h"
#include "ScriptingAPI/Events/PersistentCall.h"

// KestoEngine.Events.PersistentCallGroup: the stored listeners of one event, in order.
namespace KestoEngine::Events
{
struct InvokableCallList;

struct PersistentCallGroup : lintra::Object
{
    LINTRA_OBJECT(PersistentCallGroup, lintra::Object)

    lintra::List<PersistentCall*>* m_Calls;

    void ctor();
    static PersistentCallGroup* New();

    // Appends a callable listener to `invokableList` for every valid stored listener whose
    // method is found, in list order.
    void Initialize(InvokableCallList* invokableList, KestoEventBase* owner);
};

void LinkPersistentCallGroupClasses();
} // namespace KestoEngine::Events
