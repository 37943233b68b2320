#include "Game/World/RainbowFade.h"

#include "Game/Shell/GameLog.h"
#include "Game/World/FadeInController.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(RainbowFade, "Assembly-CSharp.dll", "", "RainbowFade", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void RainbowFade::ctor()
{
    MonoBehaviour::ctor();
    TimeToFadeIn = 3.0f;
    targetAlpha = 0.6f;
}

void RainbowFade::Start()
{
    faded = get_gameObject()->get_renderer();
    GOmaterial = faded != nullptr ? faded->get_material() : nullptr;
    tintID = KestoEngine::Shader::PropertyToID(GameText("_TintColor"));
}

void RainbowFade::Update()
{
    if (faded == nullptr || !faded->get_enabled())
        return;
    FadeInTime += KestoEngine::Time::get_deltaTime();
    fadeFactor += targetAlpha / GetTime() * FadeInController::kFrameShare;
    ++framesFaded;
    const bool done = fadeFactor > targetAlpha || framesFaded >= FadeFrames(GetTime());
    if (GOmaterial != nullptr)
        GOmaterial->SetColor(tintID, KestoEngine::Color(0.5f, 0.5f, 0.5f, done ? targetAlpha : fadeFactor));
    if (done)
        KestoEngine::Object::Destroy(this);
}

void RainbowFade::MaxAlhpa()
{
    fadeFactor = targetAlpha + 0.1f;
}

float RainbowFade::GetTime()
{
    return TimeToFadeIn;
}
} // namespace Game
