#pragma once

#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

#include <cstdint>

// A soft scene change: a photograph of the screen, taken a moment after the component starts,
// then the change to the scene `sceneID` names, and the photograph drawn over whatever follows,
// sliding down and fading out until it goes with its object (which survives the scene load).
namespace Game
{
struct GameManager;

struct ScreenShotLoader : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ScreenShotLoader, KestoEngine::MonoBehaviour)

    static constexpr int32_t kAnalysisScene = 1;
    static constexpr int32_t kStartScene = 2;
    static constexpr int32_t kStoryScene = 3;
    static constexpr float kSnapshotDelaySeconds = 0.1f;
    // Below this opacity the photograph is gone.
    static constexpr float kGoneAlpha = 0.04f;
    static constexpr float kFallAcceleration = 0.1f;
    static constexpr float kMostFallSpeed = 20.0f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Texture2D*, snapshot)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, shoulddrawtexture)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, fall)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, fallspeed)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, alpha)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, sceneID)
    GameManager* gameManager;

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setSceneID, int32_t i)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, System::Collections::IEnumerator*, TakeSnapshot, int32_t width,
                          int32_t height)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, gogtoScene)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnGUI)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, showscreen)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnDestroy)

    // The photograph of the screen's rectangle, then the scene change.
    void Snap(int32_t width, int32_t height);
};
} // namespace Game
