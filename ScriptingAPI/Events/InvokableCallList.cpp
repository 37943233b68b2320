#include "ScriptingAPI/Events/InvokableCallList.h"

namespace KestoEngine::Events
{
// clang-format off
LINTRA_CLASS(InvokableCallList, kEventsImage, kEventsNamespace, "InvokableCallList", lintra::Object, lintra::kClassNotPublic)
    LINTRA_FIELD(m_PersistentCalls, lintra::kFieldPrivate)
    LINTRA_FIELD(m_RuntimeCalls, lintra::kFieldPrivate)
    LINTRA_FIELD(m_ExecutingCalls, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(AddPersistentInvokableCall, lintra::kMethodPublic)
    LINTRA_METHOD(AddListener, lintra::kMethodPublic)
    LINTRA_METHOD(RemoveListener, lintra::kMethodPublic)
    LINTRA_METHOD(ClearPersistent, lintra::kMethodPublic)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkInvokableCallListClasses()
{
}

void InvokableCallList::ctor()
{
    m_PersistentCalls = lintra::List<BaseInvokableCall*>::New();
    m_RuntimeCalls = lintra::List<BaseInvokableCall*>::New();
    m_ExecutingCalls = lintra::List<BaseInvokableCall*>::New();
}

InvokableCallList* InvokableCallList::New()
{
    auto* list = lintra::New<InvokableCallList>(&lintra::ClassStorage<InvokableCallList>());
    list->ctor();
    return list;
}

void InvokableCallList::AddPersistentInvokableCall(BaseInvokableCall* call)
{
    m_PersistentCalls->Add(call);
}

void InvokableCallList::AddListener(BaseInvokableCall* call)
{
    m_RuntimeCalls->Add(call);
}

void InvokableCallList::RemoveListener(lintra::Object* targetObj, System::Reflection::MethodInfo* method)
{
    lintra::List<BaseInvokableCall*>* matches = lintra::List<BaseInvokableCall*>::New();
    for (int32_t i = 0; i < m_RuntimeCalls->get_Count(); ++i)
    {
        BaseInvokableCall* call = m_RuntimeCalls->get_Item(i);
        if (lintra::NotNull(call)->Find(targetObj, method))
            matches->Add(call);
    }
    for (int32_t i = m_RuntimeCalls->get_Count() - 1; i >= 0; --i)
    {
        if (matches->Contains(m_RuntimeCalls->get_Item(i)))
            m_RuntimeCalls->RemoveAt(i);
    }
}

void InvokableCallList::ClearPersistent()
{
    m_PersistentCalls->Clear();
}

void InvokableCallList::Invoke(lintra::ArrayOf<lintra::Object*>* parameters)
{
    // Each invocation walks its own stretch of the snapshot list, so that a listener that
    // invokes the same event again runs a whole nested invocation and hands the rest of the
    // outer one back intact.
    const int32_t start = m_ExecutingCalls->get_Count();
    for (int32_t i = 0; i < m_PersistentCalls->get_Count(); ++i)
        m_ExecutingCalls->Add(m_PersistentCalls->get_Item(i));
    for (int32_t i = 0; i < m_RuntimeCalls->get_Count(); ++i)
        m_ExecutingCalls->Add(m_RuntimeCalls->get_Item(i));
    const int32_t end = m_ExecutingCalls->get_Count();
    // The stretch is removed however the walk ends: left behind after a listener raised, it
    // would make the next invocation run the listeners before that one a second time.
    lintra::TryFinally(
        [&] {
            for (int32_t i = start; i < end; ++i)
                lintra::NotNull(m_ExecutingCalls->get_Item(i))->Invoke(parameters);
        },
        [&] {
            while (m_ExecutingCalls->get_Count() > start)
                m_ExecutingCalls->RemoveAt(m_ExecutingCalls->get_Count() - 1);
        });
}

bool InvokableCallList::IsInvoking()
{
    return m_ExecutingCalls->get_Count() != 0;
}
} // namespace KestoEngine::Events
