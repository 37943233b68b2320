#include "Kits/GuiKit/dfTweenPlayableBase.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfEventBinding.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"

// clang-format off
LINTRA_CLASS(dfTweenPlayableBase, "Assembly-CSharp.dll", "", "dfTweenPlayableBase", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
    LINTRA_VIRTUAL(ApplyAt, lintra::kMethodFamily)
LINTRA_END()
LINTRA_CLASS(dfTweenVector3, "Assembly-CSharp.dll", "", "dfTweenVector3", dfTweenPlayableBase, lintra::kClassPublic)
    LINTRA_VIRTUAL(ApplyAt, lintra::kMethodFamily)
LINTRA_END()
LINTRA_CLASS(dfTweenVector2, "Assembly-CSharp.dll", "", "dfTweenVector2", dfTweenPlayableBase, lintra::kClassPublic)
    LINTRA_VIRTUAL(ApplyAt, lintra::kMethodFamily)
LINTRA_END()
LINTRA_CLASS(dfTweenFloat, "Assembly-CSharp.dll", "", "dfTweenFloat", dfTweenPlayableBase, lintra::kClassPublic)
    LINTRA_VIRTUAL(ApplyAt, lintra::kMethodFamily)
LINTRA_END()
// clang-format on

using KestoEngine::Vector2;
using KestoEngine::Vector3;

void dfTweenPlayableBase::ctor()
{
    MonoBehaviour::ctor();
    length = 1.0f;
}

lintra::String* dfTweenPlayableBase::get_TweenName()
{
    return tweenName;
}

void dfTweenPlayableBase::set_TweenName(lintra::String* value)
{
    tweenName = value;
}

float dfTweenPlayableBase::get_StartDelay()
{
    return startDelay;
}

void dfTweenPlayableBase::set_StartDelay(float value)
{
    startDelay = value > 0.0f ? value : 0.0f;
}

float dfTweenPlayableBase::get_Length()
{
    return length;
}

void dfTweenPlayableBase::set_Length(float value)
{
    length = value > 0.0f ? value : 0.0f;
}

dfControl* dfTweenPlayableBase::get_Target()
{
    return target;
}

void dfTweenPlayableBase::set_Target(dfControl* value)
{
    target = value;
}

bool dfTweenPlayableBase::get_UseTimeScale()
{
    return useTimeScale;
}

void dfTweenPlayableBase::set_UseTimeScale(bool value)
{
    useTimeScale = value;
}

bool dfTweenPlayableBase::get_IsPlaying()
{
    return isRunning;
}

void dfTweenPlayableBase::Play()
{
    isRunning = true;
    delayLeft = startDelay;
    elapsed = 0.0f;
}

void dfTweenPlayableBase::Stop()
{
    isRunning = false;
}

void dfTweenPlayableBase::Advance(float scaledDelta, float unscaledDelta)
{
    LINTRA_FRAME_AT(&dfTweenPlayableBase::Advance, "dfTweenPlayableBase.cs", 110);
    if (!isRunning)
        return;
    float step = useTimeScale ? scaledDelta : unscaledDelta;
    if (!(step > 0.0f))
        return;
    if (delayLeft > 0.0f)
    {
        delayLeft -= step;
        if (delayLeft > 0.0f)
            return;
        // What is left of this step after the delay already moves the tween.
        step = -delayLeft;
        delayLeft = 0.0f;
    }
    elapsed += step;
    const float progress = length > 0.0f && elapsed < length ? elapsed / length : 1.0f;
    dfControl* control = KestoEngine::Object::op_Implicit(target) ? target : get_gameObject()->GetComponent<dfControl>();
    if (control != nullptr)
        ApplyAt(control, progress);
    if (progress < 1.0f)
        return;
    isRunning = false;
    RaiseBoundEvent(this, "TweenCompleted", &lintra::ClassStorage<dfTweenPlayableBase>(), this, nullptr, nullptr);
}

int32_t dfTweenPlayableBase::PlayTweensNamed(KestoEngine::GameObject* root, lintra::String* name)
{
    if (!KestoEngine::Object::op_Implicit(root))
        return 0;
    lintra::ArrayOf<dfTweenPlayableBase*>* tweens = root->GetComponentsInChildren<dfTweenPlayableBase>(true);
    int32_t played = 0;
    for (int32_t i = 0; i < tweens->Length(); ++i)
    {
        dfTweenPlayableBase* tween = tweens->Elements()[i];
        // Exact, case-sensitive.
        if (System::StringMembers::Equals(tween->tweenName, name))
        {
            tween->Play();
            ++played;
        }
    }
    return played;
}

void dfTweenPlayableBase::Start()
{
    if (autoRun)
        Play();
}

void dfTweenPlayableBase::Update()
{
    Advance(KestoEngine::Time::get_deltaTime(), KestoEngine::Time::get_unscaledDeltaTime());
}

void dfTweenPlayableBase::ApplyAt(dfControl*, float)
{
}

namespace
{
float Lerp(float from, float to, float progress)
{
    return from + (to - from) * progress;
}
} // namespace

Vector3 dfTweenVector3::get_StartValue()
{
    return startValue;
}

void dfTweenVector3::set_StartValue(Vector3 value)
{
    startValue = value;
}

Vector3 dfTweenVector3::get_EndValue()
{
    return endValue;
}

void dfTweenVector3::set_EndValue(Vector3 value)
{
    endValue = value;
}

void dfTweenVector3::ApplyAt(dfControl* control, float progress)
{
    control->set_Position(Vector3(Lerp(startValue.x, endValue.x, progress), Lerp(startValue.y, endValue.y, progress),
                                  Lerp(startValue.z, endValue.z, progress)));
}

Vector2 dfTweenVector2::get_StartValue()
{
    return startValue;
}

void dfTweenVector2::set_StartValue(Vector2 value)
{
    startValue = value;
}

Vector2 dfTweenVector2::get_EndValue()
{
    return endValue;
}

void dfTweenVector2::set_EndValue(Vector2 value)
{
    endValue = value;
}

void dfTweenVector2::ApplyAt(dfControl* control, float progress)
{
    control->set_Size(Vector2(Lerp(startValue.x, endValue.x, progress), Lerp(startValue.y, endValue.y, progress)));
}

float dfTweenFloat::get_StartValue()
{
    return startValue;
}

void dfTweenFloat::set_StartValue(float value)
{
    startValue = value;
}

float dfTweenFloat::get_EndValue()
{
    return endValue;
}

void dfTweenFloat::set_EndValue(float value)
{
    endValue = value;
}

void dfTweenFloat::ApplyAt(dfControl* control, float progress)
{
    control->set_Opacity(Lerp(startValue, endValue, progress));
}

void LinkTweenPlayableClasses()
{
}
