#include "Game/World/AspectRatio.h"

#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(AspectRatio, "Assembly-CSharp.dll", "", "AspectRatio", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void AspectRatio::ctor()
{
    MonoBehaviour::ctor();
    AspecRatioA = 2.0f;
    AspecRatioB = 3.0f;
}

KestoEngine::Rect AspectRatio::BoxFor(float width, float height, float aspectA, float aspectB)
{
    const float scale = (width / height) / (aspectA / aspectB);
    if (scale >= 1.0f)
        return KestoEngine::Rect((1.0f - 1.0f / scale) / 2.0f, 0.0f, 1.0f / scale, 1.0f);
    return KestoEngine::Rect(0.0f, (1.0f - scale) / 2.0f, 1.0f, scale);
}

void AspectRatio::Start()
{
    KestoEngine::Camera* camera = get_gameObject()->GetComponent<KestoEngine::Camera>();
    if (camera == nullptr)
        return;
    camera->set_rect(BoxFor(static_cast<float>(KestoEngine::Screen::get_width()),
                            static_cast<float>(KestoEngine::Screen::get_height()), AspecRatioA, AspecRatioB));
}
} // namespace Game
