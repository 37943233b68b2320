#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

namespace Game
{
struct WorldManager;

// Added at the start of a world whose end has already played: on its first frame it asks the
// controller to show the end panel again, then removes itself.
struct TestForEndOfGame : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(TestForEndOfGame, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, WorldManager*, wm)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, testForendOfgame)
};
} // namespace Game
