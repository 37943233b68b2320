#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The world's floating words; their issue fills it.
namespace Game
{
struct popupWordsManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(popupWordsManager, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)

};
} // namespace Game
