#pragma once

#include "Kits/GuiKit/dfButton.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector3.h"

// The potion buttons' small animations on the world HUD: a shake (tilt only), a jump with a small
// tilt, and a jump that starts again whenever an animation ends. Each runs for
// `degradationFactor` seconds while its amplitude falls from 1 to 0, then the button returns to
// its rest place. Each ask is logged ("[World] potion <n> jumps/shakes/jumps on"), so that a run
// can follow who moved which bottle.
namespace Game
{
struct PotionAnimator : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(PotionAnimator, KestoEngine::MonoBehaviour)

    static constexpr int32_t kButtons = 7;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<dfButton*>*, potionButtons)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<float>*, butRot)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<float>*, degradation)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<bool>*, buttonisAnimating)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<KestoEngine::Vector3>*, ButtonPos)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, speed)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, rotationFactor)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, degradationFactor)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, jumpHeight)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, RotDamp)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, JumpDamp)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, wait)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, loop)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, loopName)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, loopID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, potionNumber)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setUpPotionAnimations, lintra::ArrayOf<dfButton*>* pb)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, jumpPotion, int32_t id)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, shakePotion, int32_t id)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, jumpPotionLoop, int32_t id)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, loopManager, int32_t id)

private:
    // Starts button `id`'s animation with the two weights; false for an id outside the buttons.
    bool StartAnimation(int32_t id, float rotationWeight, float jumpWeight);
    dfButton* ButtonAt(int32_t id);
};
} // namespace Game
