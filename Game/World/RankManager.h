#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector3.h"

struct dfLabel;
struct dfPanel;

// The player's rank on the world HUD: ten titles by the Reversi level progress, read once three
// seconds after the world starts. A promotion shows the new title, saves its index in the game
// state, plays the rank-up sound and shakes the panel with a damped jump; sparkles rise from the
// bottom of the screen once the shaking has eased a little.
namespace Game
{
struct GameManager;

struct RankManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(RankManager, KestoEngine::MonoBehaviour)

    static constexpr int32_t kRanks = 10;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameManager*, gameManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, RankdfPanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, Label)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, RankParticlePreFab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, RankParticle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, state)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, oldRank)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, startRank)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<lintra::String*>*, RankNames)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<int32_t>*, RankValues)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, setDelayTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, DelayTime)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, PanelRot)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, degradation)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, panelisAnimating)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector3, panelPos)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, speed)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, rotationFactor)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, degradationFactor)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, jumpHeight)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, RotDamp)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, JumpDamp)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, waitTimeForParticles)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, waitTimeForParticlesLock)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, updateRank)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, animation)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, activateParticles)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Animate)

private:
    void ShowTitle(int32_t rank);
};
} // namespace Game
