#pragma once

#include "ScriptingAPI/Core/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/Events/InvokableCallList.h"
#include "ScriptingAPI/Events/PersistentCallGroup.h"

// KestoEngine.Events.KestoEventBase: what every serializable event shares. The stored listeners
// are serialized with the event; the callable listeners built from them are rebuilt lazily,
// on the first invocation after construction or after each read of the stored data.
namespace KestoEngine::Events
{
struct KestoEventBase : lintra::Object
{
    LINTRA_OBJECT(KestoEventBase, lintra::Object)

    InvokableCallList* m_Calls;
    PersistentCallGroup* m_PersistentCalls;
    lintra::String* m_TypeName; // assembly-qualified name of the event's run-time class
    bool m_CallsDirty;

    void ctor();

    void OnBeforeSerialize();
    void OnAfterDeserialize();
    void DirtyPersistentCalls();
    void RebuildPersistentCallsIfNeeded();

    void AddCall(BaseInvokableCall* call);
    void RemoveListener(lintra::Object* targetObj, System::Reflection::MethodInfo* method);
    void Invoke(lintra::ArrayOf<lintra::Object*>* parameters);

    System::Reflection::MethodInfo* FindMethod(PersistentCall* call);
    System::Reflection::MethodInfo* FindMethod(lintra::String* name, lintra::Object* listener,
                                               PersistentListenerMode mode, lintra::Type* argumentType);
    // The instance method of that name taking exactly `argumentTypes`, public or not, searched
    // in the class of `obj` and then its bases one by one (so private methods of bases count).
    static System::Reflection::MethodInfo* GetValidMethodInfo(lintra::Object* obj, lintra::String* functionName,
                                                              lintra::ArrayOf<lintra::Type*>* argumentTypes);

    // Supplied by the concrete events: the method a listener of the event's own arguments
    // has, and the call that runs it.
    virtual System::Reflection::MethodInfo* FindMethod_Impl(lintra::String* name, lintra::Object* targetObj);
    virtual BaseInvokableCall* GetDelegate(lintra::Object* target, System::Reflection::MethodInfo* theFunction);

    lintra::String* ToString() override;
};

// "Ns.Name, Assembly, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
lintra::String* AssemblyQualifiedName(const lintra::ClassInfo* klass);

void LinkKestoEventBaseClasses();
} // namespace KestoEngine::Events
