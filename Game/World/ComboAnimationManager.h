#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "Game/Shell/GameManager.h"
// The landmarks' opening animations and the tiles' upgrade test; the landmarks' issue fills the
// animations. A tile counts as upgraded to a level when its shown level has reached it.
namespace Game
{
struct ComboAnimationManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ComboAnimationManager, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameManager*, gameManager)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CoCoCoComboAnimator)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, bool, isUpgraded, int32_t tile, int32_t level)
};
} // namespace Game
