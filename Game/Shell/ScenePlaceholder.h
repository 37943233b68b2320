#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// Stands in a scene that is not built yet: it says so when the scene starts, so a run that
// reaches it can be told from one that lost its way.
namespace Game
{
struct ScenePlaceholder : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ScenePlaceholder, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
};

void LinkScenePlaceholder();
} // namespace Game
