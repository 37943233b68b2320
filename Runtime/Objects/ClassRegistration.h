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
