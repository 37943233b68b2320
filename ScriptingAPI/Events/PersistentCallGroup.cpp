#include "ScriptingAPI/Events/PersistentCallGroup.h"

#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Events/KestoEventBase.h"

namespace KestoEngine::Events
{
// clang-format off
LINTRA_CLASS(PersistentCallGroup, kEventsImage, kEventsNamespace, "PersistentCallGroup", lintra::Object, lintra::kClassSerializable)
    LINTRA_FIELD(m_Calls, lintra::kFieldPrivate)
        LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "m_Listeners")
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(Initialize, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkPersistentCallGroupClasses()
{
}

void PersistentCallGroup::ctor()
{
    m_Calls = lintra::List<PersistentCall*>::New();
}

PersistentCallGroup* PersistentCallGroup::New()
{
    auto* group = lintra::New<PersistentCallGroup>(&lintra::ClassStorage<PersistentCallGroup>());
    group->ctor();
    return group;
}

void PersistentCallGroup::Initialize(InvokableCallList* invokableList, KestoEventBase* owner)
{
    lintra::List<PersistentCall*>* calls = lintra::NotNull(m_Calls);
    for (int32_t i = 0; i < calls->get_Count(); ++i)
    {
        PersistentCall* call = lintra::NotNull(calls->get_Item(i));
        if (!call->IsValid())
            continue;
        if (BaseInvokableCall* runtimeCall = call->GetRuntimeCall(owner))
            lintra::NotNull(invokableList)->AddPersistentInvokableCall(runtimeCall);
    }
}
} // namespace KestoEngine::Events
