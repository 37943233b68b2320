#include "Game/World/UIWorldBlocker.h"

#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(UIWorldBlocker, "Assembly-CSharp.dll", "", "UIWorldBlocker", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void UIWorldBlocker::ctor()
{
    MonoBehaviour::ctor();
    distance = 100.0f;
}

void UIWorldBlocker::Start()
{
    if (blockerprefab != nullptr)
        blocker = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(blockerprefab));
    placeBlocker();
}

void UIWorldBlocker::Update()
{
    placeBlocker();
}

// The element's own position is in the GUI kit's normalised space: x from -0.5 at the left, y
// from -1 at the bottom.
void UIWorldBlocker::placeBlocker()
{
    KestoEngine::Camera* camera = KestoEngine::Camera::get_main();
    if (blocker == nullptr || camera == nullptr)
        return;
    const KestoEngine::Vector3 own = get_transform()->get_position();
    const float width = static_cast<float>(KestoEngine::Screen::get_width());
    const float height = static_cast<float>(KestoEngine::Screen::get_height());
    const KestoEngine::Vector3 screen((own.x + 0.5f) * width, height * (own.y + 1.0f) * 0.5f, distance);
    blocker->get_transform()->set_position(camera->ScreenToWorldPoint(screen));
}
} // namespace Game
