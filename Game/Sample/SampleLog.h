#pragma once

#include "Kits/Lintra/LintraCorlib.h"

namespace KestoEngine
{
struct Component;
}

// The sample scripts' log lines: "<game object name>: <text>".
namespace Sample
{
lintra::String* SampleLine(KestoEngine::Component* script, const char* text);
lintra::String* SampleLine(KestoEngine::Component* script, lintra::String* text);
} // namespace Sample
