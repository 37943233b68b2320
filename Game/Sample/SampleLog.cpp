#include "Game/Sample/SampleLog.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Sample
{
lintra::String* SampleLine(KestoEngine::Component* script, const char* text)
{
    return SampleLine(script, lintra::NewStringUTF8(text));
}

lintra::String* SampleLine(KestoEngine::Component* script, lintra::String* text)
{
    return System::StringMembers::Concat(script->get_gameObject()->get_name(), lintra::NewStringUTF8(": "), text);
}
} // namespace Sample
