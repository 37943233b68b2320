#include "Game/World/HotAirBalloon.h"

#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Renderer.h"

#include <algorithm>
#include <string>

namespace Game
{
// clang-format off
LINTRA_CLASS(HotAirBalloon, "Assembly-CSharp.dll", "", "HotAirBalloon", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
KestoEngine::Renderer* BalloonRenderer(int32_t stage)
{
    KestoEngine::GameObject* model = KestoEngine::GameObject::Find(GameText("HotAirBalloon0" + std::to_string(stage)));
    return model != nullptr ? model->GetComponent<KestoEngine::Renderer>() : nullptr;
}
} // namespace

void HotAirBalloon::ShowOnly(int32_t stage)
{
    for (int32_t i = 1; i <= kStages; ++i)
        if (KestoEngine::Renderer* renderer = BalloonRenderer(i))
            renderer->set_enabled(i == stage);
}

void HotAirBalloon::Start()
{
    ShowOnly(0);
    gameManager = GameManager::instance;
}

void HotAirBalloon::LateUpdate()
{
    // The balloons are flat pictures: they turn with the camera, so that they read as a balloon
    // from wherever it orbits or however far it pitches.
    if (KestoEngine::Camera* camera = KestoEngine::Camera::get_main())
        get_transform()->set_rotation(camera->get_transform()->get_rotation());
    if (b_haveCheckedBalloon)
        return;
    ChangeBalloonAtRunTime();
    b_haveCheckedBalloon = true;
}

void HotAirBalloon::ChangeBalloonAtRunTime()
{
    if (gameManager == nullptr)
        gameManager = GameManager::instance;
    if (gameManager == nullptr)
        return;
    stages = std::min(gameManager->dailyRewardStep, kStages);
    GameLog("gameManager.dailyRewardStep " + std::to_string(stages));
    if (stages >= 1 && stages <= kStages)
        ShowOnly(stages);
}
} // namespace Game
