#pragma once

#include "Kits/ClassLibrary/System/Collections/Stack.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Events/KestoAction.h"
#include "UI/Collections/UIGenericInstance.h"

#include <type_traits>

// A pool of reusable objects of one class: Get hands out a pooled one (or a new one when the
// pool is empty), Release takes it back. The optional actions run on every get and release.
namespace KestoEngine::UI
{
template <class T>
struct ObjectPool : lintra::Object
{
    LINTRA_OBJECT(ObjectPool, lintra::Object)

    using Element = std::remove_pointer_t<T>;
    using Action = Events::KestoAction<T>;

    System::Collections::Generic::Stack<T>* m_Stack;
    Action* m_ActionOnGet;
    Action* m_ActionOnRelease;
    int32_t m_CountAll;

    void ctor(Action* actionOnGet, Action* actionOnRelease)
    {
        m_Stack = System::Collections::Generic::Stack<T>::New();
        m_ActionOnGet = actionOnGet;
        m_ActionOnRelease = actionOnRelease;
    }

    static ObjectPool* New(Action* actionOnGet, Action* actionOnRelease)
    {
        Definition();
        auto* pool = lintra::New<ObjectPool>(&lintra::ClassStorage<ObjectPool>());
        pool->ctor(actionOnGet, actionOnRelease);
        return pool;
    }

    int32_t get_countAll() { return m_CountAll; }
    int32_t get_countActive() { return m_CountAll - get_countInactive(); }
    int32_t get_countInactive() { return m_Stack->get_Count(); }

    T Get()
    {
        T element;
        if (m_Stack->get_Count() == 0)
        {
            element = Element::New();
            ++m_CountAll;
        }
        else
            element = m_Stack->Pop();
        if (m_ActionOnGet != nullptr)
            m_ActionOnGet->Invoke(element);
        return element;
    }

    // Only the top of the stack is compared: a double release deeper down goes unseen.
    void Release(T element)
    {
        if (m_Stack->get_Count() > 0 && m_Stack->Peek() == element)
            Debug::LogError(lintra::NewStringUTF8("Internal error. Trying to destroy object that is already released to pool."));
        if (m_ActionOnRelease != nullptr)
            m_ActionOnRelease->Invoke(element);
        m_Stack->Push(element);
    }

    static const lintra::ClassDefinition& Definition()
    {
        System::Collections::Generic::Stack<T>::Definition();
        Action::Definition();
        static const lintra::ClassDefinition& definition = DefineUIGenericInstance<ObjectPool>(
            "KestoEngine.UI", "ObjectPool`1", 0, [](lintra::ClassBuilder& def) {
                using Self = ObjectPool;
                _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
                LINTRA_FIELD(m_Stack, lintra::kFieldPrivate)
                LINTRA_FIELD(m_ActionOnGet, lintra::kFieldPrivate)
                LINTRA_FIELD(m_ActionOnRelease, lintra::kFieldPrivate)
                LINTRA_FIELD(m_CountAll, lintra::kFieldPrivate)
                _Pragma("GCC diagnostic pop")
                LINTRA_CTOR(ctor)
                LINTRA_METHOD(get_countAll, lintra::kMethodPublic)
                LINTRA_METHOD(get_countActive, lintra::kMethodPublic)
                LINTRA_METHOD(get_countInactive, lintra::kMethodPublic)
                LINTRA_METHOD(Get, lintra::kMethodPublic)
                LINTRA_METHOD(Release, lintra::kMethodPublic)
                def.Class().genericArguments = {lintra::TypeOf<T>()};
            });
        return definition;
    }
};
} // namespace KestoEngine::UI
