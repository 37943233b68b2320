#include "Kits/TweenKit/TweenConfig.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"

namespace Kits
{
static const lintra::ClassDefinition& s_EaseType = lintra::DefineValueType<EaseType>(
    "KestoKits.dll", "Kits", "EaseType", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_LoopType = lintra::DefineValueType<LoopType>(
    "KestoKits.dll", "Kits", "LoopType", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const lintra::ClassDefinition& s_TweenState = lintra::DefineValueType<TweenState>(
    "KestoKits.dll", "Kits", "TweenState", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

// clang-format off
LINTRA_CLASS(TweenConfig, "KestoKits.dll", "Kits", "TweenConfig", lintra::Object, lintra::kClassPublic)
LINTRA_END()
// clang-format on

TweenConfig* TweenConfig::New()
{
    auto* config = lintra::New<TweenConfig>(&lintra::ClassStorage<TweenConfig>());
    config->iterations = 1;
    return config;
}

TweenConfig* TweenConfig::materialColor(KestoEngine::Color endValue)
{
    propertyName = lintra::NewStringUTF8("_Color");
    x = endValue.r;
    y = endValue.g;
    z = endValue.b;
    w = endValue.a;
    return this;
}

TweenConfig* TweenConfig::floatProp(lintra::String* name, float endValue)
{
    propertyName = name;
    x = endValue;
    return this;
}

TweenConfig* TweenConfig::position(KestoEngine::Vector3 endValue)
{
    propertyName = lintra::NewStringUTF8("position");
    x = endValue.x;
    y = endValue.y;
    z = endValue.z;
    return this;
}

TweenConfig* TweenConfig::scale(KestoEngine::Vector3 endValue)
{
    propertyName = lintra::NewStringUTF8("scale");
    x = endValue.x;
    y = endValue.y;
    z = endValue.z;
    return this;
}

TweenConfig* TweenConfig::setEaseType(EaseType ease)
{
    easeType = ease;
    return this;
}

TweenConfig* TweenConfig::setIterations(int32_t count, LoopType loop)
{
    iterations = count;
    loopType = loop;
    return this;
}

TweenStepSpec TweenConfig::MakeStep(lintra::Object* target, float duration)
{
    TweenStepSpec step;
    step.target = target;
    // A configuration without a property still makes a tween: one that warns and does nothing.
    step.propertyName = propertyName != nullptr ? System::StringMembers::ToUTF8(propertyName) : std::string("(none)");
    step.to.values[0] = x;
    step.to.values[1] = y;
    step.to.values[2] = z;
    step.to.values[3] = w;
    step.duration = duration;
    step.ease = easeType;
    step.loop = loopType;
    step.iterations = iterations;
    return step;
}
} // namespace Kits
