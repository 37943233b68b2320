#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Kits/TweenKit/TweenEase.h"
#include "Kits/TweenKit/TweenManager.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>

// What a tween does: the property it drives and the value it goes to, its ease and its
// iterations. Built the scripts' way, each setter answering the configuration:
// TweenConfig::New()->materialColor(white)->setEaseType(EaseType::QuadInOut)->setIterations(6, LoopType::PingPong).
namespace Kits
{
struct TweenConfig : lintra::Object
{
    LINTRA_OBJECT(TweenConfig, lintra::Object)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, propertyName)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, x)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, y)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, z)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, w)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, EaseType, easeType)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, LoopType, loopType)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, iterations)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, TweenConfig*, New)
    // The colour "_Color" of the target's renderer material.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, TweenConfig*, materialColor, KestoEngine::Color endValue)
    // A float property registered under its name (a GUI control's "Opacity").
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, TweenConfig*, floatProp, lintra::String* name, float endValue)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, TweenConfig*, position, KestoEngine::Vector3 endValue)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, TweenConfig*, scale, KestoEngine::Vector3 endValue)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, TweenConfig*, setEaseType, EaseType ease)
    // -1 iterations: endless.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, TweenConfig*, setIterations, int32_t count, LoopType loop)

    // The chain step this configuration makes for a target and a duration per iteration.
    TweenStepSpec MakeStep(lintra::Object* target, float duration);
};

void LinkTweenClasses();
} // namespace Kits
