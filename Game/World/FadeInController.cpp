#include "Game/World/FadeInController.h"

#include "Game/Shell/GameLog.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"

#include <algorithm>
#include <cmath>

namespace Game
{
// clang-format off
LINTRA_CLASS(FadeInController, "Assembly-CSharp.dll", "", "FadeInController", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

int32_t FadeFrames(float seconds)
{
    // The sum of the steps reaches the target at this frame up to rounding; counting frames keeps
    // a float sum that falls just short from adding one more.
    return std::max(1, static_cast<int32_t>(std::lround(seconds / FadeInController::kFrameShare)));
}

void FadeInController::ctor()
{
    MonoBehaviour::ctor();
    TimeToFadeIn = 20.0f;
    TimeToFadeInOverRide = 0.2f;
    targetAlpha = 1.0f;
}

void FadeInController::Start()
{
    faded = get_gameObject()->get_renderer();
    GOmaterial = faded != nullptr ? faded->get_material() : nullptr;
    shaderStatic = KestoEngine::Shader::Find(GameText("Self-Illumin/Diffuse"));
    shaderFade = KestoEngine::Shader::Find(GameText("Custom/Fadein"));
    if (GOmaterial == nullptr)
        return;
    const bool coloured = GOmaterial->HasProperty(GameText("_Color"));
    if (coloured)
        targetAlpha = GOmaterial->get_color().a;
    if (!ObjectHasAlpha && shaderFade != nullptr)
        GOmaterial->set_shader(shaderFade);
    if (coloured)
        StartColour = GOmaterial->get_color();
    GOmaterial->set_color(KestoEngine::Color(StartColour.r, StartColour.g, StartColour.b, fadeFactor));
}

void FadeInController::Update()
{
    ObjectHasAlpha = true;
    if (faded == nullptr || !faded->get_enabled())
        return;
    FadeInTime += KestoEngine::Time::get_deltaTime();
    fadeFactor += targetAlpha / GetTime() * kFrameShare;
    ++framesFaded;
    const bool done = fadeFactor > targetAlpha || framesFaded >= FadeFrames(GetTime());
    const float alpha = done ? targetAlpha : fadeFactor;
    if (GOmaterial != nullptr)
        GOmaterial->set_color(KestoEngine::Color(StartColour.r, StartColour.g, StartColour.b, alpha));
    if (!done)
        return;
    if (GameObjectToKill != nullptr)
        KestoEngine::Object::Destroy(GameObjectToKill);
    KestoEngine::Object::Destroy(this);
}

void FadeInController::MaxAlhpa()
{
    fadeFactor = targetAlpha + 0.1f;
}

float FadeInController::GetTime()
{
    return TimeToFadeIn * TimeToFadeInOverRide;
}
} // namespace Game
