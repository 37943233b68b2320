#include "Game/World/ScrollingUVs.h"

#include "Game/Shell/GameLog.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(ScrollingUVs, "Assembly-CSharp.dll", "", "ScrollingUVs", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void ScrollingUVs::ctor()
{
    MonoBehaviour::ctor();
    uvAnimationRate = KestoEngine::Vector2(1.0f, 0.0f);
    textureName = GameText("_MainTex");
}

void ScrollingUVs::LateUpdate()
{
    const float delta = KestoEngine::Time::get_deltaTime();
    uvOffset = KestoEngine::Vector2(uvOffset.x + uvAnimationRate.x * delta, uvOffset.y + uvAnimationRate.y * delta);
    if (!lookedUp)
    {
        lookedUp = true;
        scrolled = get_gameObject()->get_renderer();
        lintra::ArrayOf<KestoEngine::Material*>* materials = scrolled != nullptr ? scrolled->get_materials() : nullptr;
        const int32_t count = materials != nullptr ? static_cast<int32_t>(materials->Length()) : 0;
        if (materialIndex >= 0 && materialIndex < count)
            material = materials->At(materialIndex);
        else
            GameError("ScrollingUVs on \"" + GameUtf8(get_gameObject()->get_name()) + "\": material " +
                      std::to_string(materialIndex) + " is not one of its renderer's " + std::to_string(count));
    }
    if (material != nullptr && scrolled->get_enabled())
        material->SetTextureOffset(textureName, uvOffset);
}
} // namespace Game
