#pragma once
// A translated script whose methods take every kind of event argument, and the enum one of them
// takes. Every call is written to EventLog().
#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "ScriptingAPI/Animation/AnimationEvent.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace animationeventtests
{
std::vector<std::string>& EventLog();
// The last AnimationEvent an event method received.
KestoEngine::AnimationEvent*& KeptEvent();

enum class Mood : int32_t
{
    Calm = 0,
    Busy = 3,
};

struct EventReceiver : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(EventReceiver, KestoEngine::MonoBehaviour)
    void NoParameter();
    void TakesFloat(float value);
    void TakesInt(int32_t value);
    void TakesString(lintra::String* value);
    void TakesEnum(Mood value);
    void TakesEvent(KestoEngine::AnimationEvent* event);
    void TakesObject(KestoEngine::Object* value);
    void TakesTransform(KestoEngine::Transform* value);
    void TakesBool(bool value);
    void TakesTwo(int32_t first, int32_t second);
    System::Collections::IEnumerator* Walks();
    void Throws();
    // The clip fixtures' event method: logs the event's time.
    void OnEvent(KestoEngine::AnimationEvent* event);
};
} // namespace animationeventtests
