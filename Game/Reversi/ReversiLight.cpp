#include "Game/Reversi/ReversiLight.h"

#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

// clang-format off
LINTRA_CLASS(ReversiLight, "Assembly-CSharp.dll", "", "ReversiLight", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
// The light is changed a little every hundredth of a second (at most once a frame), by the
// frame's time, until it passes its goal; then it is put exactly on it.
constexpr float kLightStepSeconds = 0.01f;

// Towards `goal` from above (direction -1) or below (+1).
System::Collections::IteratorBlock Towards(ReversiLight* self, float direction)
{
    KestoEngine::Light* light = self->l_sceneLight;
    if (light == nullptr)
        co_return;
    const float goal = direction < 0.0f ? self->LowIntensity : self->HighIntensity;
    while (direction < 0.0f ? light->get_intensity() > goal : light->get_intensity() < goal)
    {
        co_yield KestoEngine::WaitForSeconds::New(kLightStepSeconds);
        light->set_intensity(light->get_intensity() + direction * self->f_changeSpeed * KestoEngine::Time::get_deltaTime());
    }
    light->set_intensity(goal);
    co_yield nullptr;
}
} // namespace

void ReversiLight::Start()
{
    l_sceneLight = get_gameObject()->GetComponent<KestoEngine::Light>();
    if (l_sceneLight == nullptr)
        Game::GameError("[ReversiLight] \"" + Game::GameUtf8(get_gameObject()->get_name()) +
                        "\" has no light: the scene is neither dimmed nor brightened");
}

void ReversiLight::StartFade()
{
    StartCoroutine(Game::GameText("FadeLight"));
}

void ReversiLight::StartBrighten()
{
    StartCoroutine(Game::GameText("BrightenLight"));
}

void ReversiLight::ResetLight()
{
    StopCoroutine(Game::GameText("FadeLight"));
    StopCoroutine(Game::GameText("BrightenLight"));
    if (l_sceneLight != nullptr)
        l_sceneLight->set_intensity(HighIntensity);
}

System::Collections::IEnumerator* ReversiLight::FadeLight()
{
    return Towards(this, -1.0f);
}

System::Collections::IEnumerator* ReversiLight::BrightenLight()
{
    return Towards(this, 1.0f);
}
