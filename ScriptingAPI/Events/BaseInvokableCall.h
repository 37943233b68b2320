#pragma once

#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/ClassLibrary/System/Reflection.h"
#include "ScriptingAPI/Events/EventClassSupport.h"

// KestoEngine.Events.BaseInvokableCall: one callable listener of an event, stored or added at
// run time. The class is abstract; InvokableCall and CachedInvokableCall give the bodies.
namespace KestoEngine::Events
{
struct BaseInvokableCall : lintra::Object
{
    LINTRA_OBJECT(BaseInvokableCall, lintra::Object)

    void ctor();
    // A null target raises System.ArgumentNullException ("target"), then a null method ("function").
    void ctor(lintra::Object* target, System::Reflection::MethodInfo* function);

    virtual void Invoke(lintra::ArrayOf<lintra::Object*>* args);
    // Whether this call runs `method` on `targetObj` (the same objects, not equal ones).
    virtual bool Find(lintra::Object* targetObj, System::Reflection::MethodInfo* method);

    // A static method, or an instance method with a target; a destroyed engine object still
    // counts as a target. A null delegate raises System.NullReferenceException.
    static bool AllowInvoke(System::Delegate* del);
    // ThrowOnInvalidArg<T>: null passes; an argument that is no `expected` raises
    // System.ArgumentException. The class comes at run time because instances over engine
    // classes share one compiled body.
    static void ThrowOnInvalidArg(lintra::Object* arg, lintra::ClassInfo* expected);
    // An args array of another length than `expected` raises System.ArgumentException.
    static void ThrowOnInvalidSize(lintra::ArrayOf<lintra::Object*>* args, int32_t expected);
};

void LinkBaseInvokableCallClasses();
} // namespace KestoEngine::Events
