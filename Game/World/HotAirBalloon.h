#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The hot air balloon over the world map: one model per daily reward step ("HotAirBalloon01" to
// "HotAirBalloon08", each with its mesh renderer), of which only the step reached shows; with no
// reward yet none does. The models are pictures that face the camera.
namespace Game
{
struct GameManager;

struct HotAirBalloon : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(HotAirBalloon, KestoEngine::MonoBehaviour)

    static constexpr int32_t kStages = 8;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameManager*, gameManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, stages)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, b_haveCheckedBalloon)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, LateUpdate)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ChangeBalloonAtRunTime)

private:
    void ShowOnly(int32_t stage);
};
} // namespace Game
