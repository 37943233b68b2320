#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "Kits/GuiKit/dfButton.h"
// The potion buttons' small animations; the potion HUD's issue fills it.
namespace Game
{
struct PotionAnimator : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(PotionAnimator, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setUpPotionAnimations, lintra::ArrayOf<dfButton*>* buttons)
};
} // namespace Game
