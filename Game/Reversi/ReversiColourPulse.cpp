#include "Game/Reversi/ReversiColourPulse.h"

#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

// clang-format off
LINTRA_CLASS(ReversiColourPulse, "Assembly-CSharp.dll", "", "ReversiColourPulse", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ReversiColourPulse::Awake()
{
    f_speed = kSpeed;
    f_currentAlpha = f_lowAlpha;
    b_brightening = true;
}

// At each turn the alpha is put the frame's time inside the limit it passed.
void ReversiColourPulse::Update()
{
    const float deltaTime = KestoEngine::Time::get_deltaTime();
    if (b_brightening)
    {
        f_currentAlpha += deltaTime * f_speed;
        if (f_currentAlpha >= f_highAlpha)
        {
            b_brightening = false;
            f_currentAlpha = f_highAlpha - deltaTime;
        }
    }
    else
    {
        f_currentAlpha -= deltaTime * f_speed;
        if (f_currentAlpha <= f_lowAlpha)
        {
            b_brightening = true;
            f_currentAlpha = f_lowAlpha + deltaTime;
        }
    }
    UpdateMaterial();
}

void ReversiColourPulse::Reset()
{
    f_currentAlpha = f_lowAlpha;
    b_brightening = true;
    UpdateMaterial();
}

void ReversiColourPulse::UpdateMaterial()
{
    KestoEngine::Renderer* renderer = get_renderer();
    KestoEngine::Material* material = renderer != nullptr ? renderer->get_material() : nullptr;
    if (material == nullptr)
        return;
    KestoEngine::Color colour = material->get_color();
    colour.a = f_currentAlpha;
    material->set_color(colour);
}
