#include "Tests/Animation/AnimationEventScripts.h"

#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/Lintra/LintraException.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <cstdio>

namespace animationeventtests
{
using lintra::kClassPublic;
using lintra::kMethodPrivate;

// clang-format off
[[maybe_unused]] static const lintra::ClassDefinition& s_Mood =
    lintra::DefineValueType<Mood>("Assembly-CSharp.dll", "", "Mood", kClassPublic, nullptr, lintra::EnumBaseClass());
LINTRA_CLASS(EventReceiver, "Assembly-CSharp.dll", "", "EventReceiver", KestoEngine::MonoBehaviour, kClassPublic)
    LINTRA_METHOD(NoParameter, kMethodPrivate)
    LINTRA_METHOD(TakesFloat, kMethodPrivate)
    LINTRA_METHOD(TakesInt, kMethodPrivate)
    LINTRA_METHOD(TakesString, kMethodPrivate)
    LINTRA_METHOD(TakesEnum, kMethodPrivate)
    LINTRA_METHOD(TakesEvent, kMethodPrivate)
    LINTRA_METHOD(TakesObject, kMethodPrivate)
    LINTRA_METHOD(TakesTransform, kMethodPrivate)
    LINTRA_METHOD(TakesBool, kMethodPrivate)
    LINTRA_METHOD(TakesTwo, kMethodPrivate)
    LINTRA_METHOD(Walks, kMethodPrivate)
    LINTRA_METHOD(Throws, kMethodPrivate)
    LINTRA_METHOD(OnEvent, kMethodPrivate)
LINTRA_END()
// clang-format on

std::vector<std::string>& EventLog()
{
    static std::vector<std::string> log;
    return log;
}

KestoEngine::AnimationEvent*& KeptEvent()
{
    static KestoEngine::AnimationEvent* kept = nullptr;
    return kept;
}

namespace
{
void Log(const std::string& entry)
{
    EventLog().push_back(entry);
}

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

System::Collections::IteratorBlock WalkSteps()
{
    Log("walk step 1");
    co_yield nullptr;
    Log("walk step 2");
}
} // namespace

void EventReceiver::NoParameter()
{
    Log(std::string("none forbidden=") + (IsImmediateDestroyForbidden() ? "1" : "0"));
}

void EventReceiver::TakesFloat(float value)
{
    Log("float " + Number(value));
}

void EventReceiver::TakesInt(int32_t value)
{
    Log("int " + std::to_string(value));
}

void EventReceiver::TakesString(lintra::String* value)
{
    Log("string " + ScriptingStringToUTF8(value));
}

void EventReceiver::TakesEnum(Mood value)
{
    Log("enum " + std::to_string(static_cast<int32_t>(value)));
}

void EventReceiver::TakesEvent(KestoEngine::AnimationEvent* event)
{
    KeptEvent() = event;
    KestoEngine::AnimationState* state = event->get_animationState();
    Log("event " + ScriptingStringToUTF8(event->get_functionName()) + " state=" +
        (state != nullptr ? ScriptingStringToUTF8(state->get_name()) : std::string("null")));
}

void EventReceiver::TakesObject(KestoEngine::Object* value)
{
    Log(value != nullptr ? "object set" : "object null");
}

void EventReceiver::TakesTransform(KestoEngine::Transform* value)
{
    Log(value != nullptr ? "transform set" : "transform null");
}

void EventReceiver::TakesBool(bool)
{
    Log("bool");
}

void EventReceiver::TakesTwo(int32_t, int32_t)
{
    Log("two");
}

System::Collections::IEnumerator* EventReceiver::Walks()
{
    return WalkSteps();
}

void EventReceiver::Throws()
{
    Log("throws");
    lintra::Raise(lintra::ExceptionKind::Argument, "event failed");
}

void EventReceiver::OnEvent(KestoEngine::AnimationEvent* event)
{
    Log(Number(event->get_time()));
}
} // namespace animationeventtests
