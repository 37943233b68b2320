#pragma once

#include "Kits/GuiKit/dfButton.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// The potion buttons' small animations; the potion HUD's issue fills them. Until then each asks
// only logs which bottle it would move, so that the world's callers can be followed.
namespace Game
{
struct PotionAnimator : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(PotionAnimator, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setUpPotionAnimations, lintra::ArrayOf<dfButton*>* buttons)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, jumpPotion, int32_t potion)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, shakePotion, int32_t potion)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, jumpPotionLoop, int32_t potion)
};
} // namespace Game
