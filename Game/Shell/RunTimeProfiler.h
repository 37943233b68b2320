#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The run-time profiler of the debug panel; until its issue it has found no quality class (null).
namespace Game
{
struct RunTimeProfiler : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(RunTimeProfiler, KestoEngine::MonoBehaviour)
    static lintra::String* Quality;
};
} // namespace Game
