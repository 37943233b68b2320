#pragma once

#include "Game/Shell/GameManager.h"
#include "Game/Shell/WorldAudio.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Renderer.h"

// The reward for sharing the game: a bird over the world map, hidden until the reward is granted,
// then calling every few seconds through the world's audio controller.
namespace Game
{
struct FaceBookBirdManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(FaceBookBirdManager, KestoEngine::MonoBehaviour)

    static constexpr float kFirstCallSeconds = 4.0f;
    static constexpr float kShortestGapSeconds = 3.0f;
    static constexpr float kLongestGapSeconds = 6.0f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, GameManager*, gameManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, WorldAudio*, audioContoller)
    // Seconds of game time until the next call.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, DelayTime)
    // The bird's own renderer (its skinned mesh), its object's when the scene names none.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Renderer*, skinnedMeshRenderer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, System::Random*, callRandom)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};
} // namespace Game
