#pragma once

#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UI/Collections/UIGenericInstance.h"

// Plays one tween at a time as a coroutine hosted by a behaviour: starting a tween stops the
// one running, and a host whose object is inactive (it runs no coroutines) jumps to the end.
namespace KestoEngine::UI::CoroutineTween
{
template <class T>
struct TweenRunner : lintra::Object
{
    LINTRA_OBJECT(TweenRunner, lintra::Object)

    MonoBehaviour* m_CoroutineContainer;
    System::Collections::IEnumerator* m_Tween;

    void ctor() {}

    static TweenRunner* New()
    {
        Definition();
        auto* runner = lintra::New<TweenRunner>(&lintra::ClassStorage<TweenRunner>());
        runner->ctor();
        return runner;
    }

    // The coroutine works on its own copy of the tween.
    static System::Collections::IteratorBlock Start(T tweenInfo)
    {
        if (!tweenInfo.ValidTarget())
            co_return;
        float elapsedTime = 0.0f;
        while (elapsedTime < tweenInfo.get_duration())
        {
            elapsedTime += tweenInfo.get_ignoreTimeScale() ? Time::get_unscaledDeltaTime() : Time::get_deltaTime();
            tweenInfo.TweenValue(Mathf::Clamp01(elapsedTime / tweenInfo.get_duration()));
            co_yield nullptr;
        }
        tweenInfo.TweenValue(1.0f);
    }

    void Init(MonoBehaviour* coroutineContainer) { m_CoroutineContainer = coroutineContainer; }

    void StartTween(T info)
    {
        if (!KestoEngine::Object::op_Implicit(m_CoroutineContainer))
        {
            Debug::LogWarning(lintra::NewStringUTF8("Coroutine container not configured... did you forget to call Init?"));
            return;
        }
        if (m_Tween != nullptr)
        {
            m_CoroutineContainer->StopCoroutine(m_Tween);
            m_Tween = nullptr;
        }
        if (!m_CoroutineContainer->get_gameObject()->get_activeInHierarchy())
        {
            info.TweenValue(1.0f);
            return;
        }
        m_Tween = Start(info);
        m_CoroutineContainer->StartCoroutine(m_Tween);
    }

    static const lintra::ClassDefinition& Definition()
    {
        static const lintra::ClassDefinition& definition = DefineUIGenericInstance<TweenRunner>(
            "KestoEngine.UI.CoroutineTween", "TweenRunner`1", 0, [](lintra::ClassBuilder& def) {
                using Self = TweenRunner;
                _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
                LINTRA_FIELD(m_CoroutineContainer, lintra::kFieldFamily)
                LINTRA_FIELD(m_Tween, lintra::kFieldFamily)
                _Pragma("GCC diagnostic pop")
                LINTRA_CTOR(ctor)
                LINTRA_METHOD(Init, lintra::kMethodPublic)
                LINTRA_METHOD(StartTween, lintra::kMethodPublic)
                def.Class().genericArguments = {lintra::TypeOf<T>()};
            });
        return definition;
    }
};
} // namespace KestoEngine::UI::CoroutineTween
