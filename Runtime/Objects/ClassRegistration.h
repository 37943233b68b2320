#pragma once

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"

// The one registration idiom of engine classes. T names its kClassID, kBaseClassID,
// kClassName, kIsAbstract and its Base type; its constructor takes (label, creation mode).
template <class T>
struct ClassRegistration
{
    static Object* Produce(MemoryLabel label, ObjectCreationMode mode)
    {
        if constexpr (T::kIsAbstract)
            return nullptr;
        else
            return ConstructEngineObject<T>(label, mode);
    }

    // Registers the base first when it is not known yet, so chains register root first.
    static void RegisterClassInfo()
    {
        if constexpr (T::kClassID == Object::kClassID)
        {
            ClassRegistry::AddClass(Object::kClassID, -1, Object::kClassName, sizeof(Object), nullptr, true);
        }
        else
        {
            if (ClassRegistry::FindClass(T::kBaseClassID) == nullptr)
                ClassRegistration<typename T::Base>::RegisterClassInfo();
            ClassRegistry::AddClass(T::kClassID, T::kBaseClassID, T::kClassName, static_cast<int32_t>(sizeof(T)),
                                    &Produce, T::kIsAbstract);
        }
    }

    static void RegisterClassCallbacks(ClassCallback initializeClass = nullptr,
                                       ClassCallback postInitializeClass = nullptr,
                                       ClassCallback cleanupClass = nullptr)
    {
        ClassRegistry::AddClassCallbacks(T::kClassID, &RegisterClassInfo, initializeClass, postInitializeClass,
                                         cleanupClass);
    }
};

// Adds the class-callback entry of T: its own RegisterClassCallbacks when it declares one,
// else the plain entry (an inherited one would register the base's callbacks under the
// base's ID). Object has no entry of its own: its subclasses register it.
template <class T>
void AddClassCallbacksOf()
{
    if constexpr (T::kClassID == Object::kClassID)
        return;
    else if constexpr (!requires { &T::Base::RegisterClassCallbacks; })
        T::RegisterClassCallbacks();
    else if (&T::RegisterClassCallbacks != &T::Base::RegisterClassCallbacks)
        T::RegisterClassCallbacks();
    else
        ClassRegistration<T>::RegisterClassCallbacks();
}

// The one call a library's registration function makes for the classes it defines.
template <class... Classes>
void AddClassCallbacksOfAll()
{
    (AddClassCallbacksOf<Classes>(), ...);
}
