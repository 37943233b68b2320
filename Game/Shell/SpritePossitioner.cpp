#include "Game/Shell/SpritePossitioner.h"

#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(SpritePossitioner, "Assembly-CSharp.dll", "", "SpritePossitioner", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void SpritePossitioner::ctor()
{
    screenPosFloat = KestoEngine::Vector2(0.5f, 0.5f);
    startScreenPosFloat = KestoEngine::Vector2(0.5f, 0.5f);
    distance = 100.0f;
    speed = 0.2f;
}

bool SpritePossitioner::WorldPointAt(KestoEngine::Vector2 fractions, KestoEngine::Vector3& point)
{
    KestoEngine::Camera* camera = KestoEngine::Camera::get_main();
    if (camera == nullptr)
        return false;
    point = camera->ScreenToWorldPoint(
        KestoEngine::Vector3(static_cast<float>(KestoEngine::Screen::get_width()) * fractions.x,
                             static_cast<float>(KestoEngine::Screen::get_height()) * fractions.y, distance));
    return true;
}

void SpritePossitioner::Start()
{
    KestoEngine::Vector3 point;
    if (WorldPointAt(startScreenPosFloat, point))
        get_transform()->set_position(point);
}

void SpritePossitioner::Update()
{
    setpos();
}

void SpritePossitioner::setpos()
{
    KestoEngine::Vector3 target;
    if (WorldPointAt(screenPosFloat, target))
        get_transform()->set_position(KestoEngine::Vector3::Lerp(get_transform()->get_position(), target, speed));
}
} // namespace Game
