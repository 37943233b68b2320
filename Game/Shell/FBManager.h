#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The social-network glue; its issue fills it.
namespace Game
{
struct FBManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(FBManager, KestoEngine::MonoBehaviour)

    static FBManager* instance;
};
} // namespace Game
