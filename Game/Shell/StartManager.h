#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The start screen's controller on "Start Manager"; the start-screen issue fills it.
namespace Game
{
struct StartManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(StartManager, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SlideCounterUpdate)
};
} // namespace Game
