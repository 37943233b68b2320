#include "Game/World/LandmarkSteps.h"

#include "Game/Shell/GameLog.h"
#include "ScriptingAPI/Animator/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"

namespace Game
{
void PlayLandmarkState(KestoEngine::GameObject* object, const char* state)
{
    if (object == nullptr)
        return;
    if (auto* animator = object->GetComponent<KestoEngine::Animator>())
        animator->Play(GameText(state), -1, 0.0f);
}

void EnableLandmarkRenderer(KestoEngine::GameObject* object, const char* rendererClass)
{
    if (object == nullptr)
        return;
    if (auto* renderer = lintra::As<KestoEngine::Renderer>(object->GetComponent(GameText(rendererClass))))
        renderer->set_enabled(true);
}

void PlayLandmarkParticles(KestoEngine::GameObject* object)
{
    if (object == nullptr)
        return;
    if (auto* particles = object->GetComponent<KestoEngine::ParticleSystem>())
        particles->Play();
}

void PlayLandmarkDelayedLoop(KestoEngine::GameObject* object, const std::string& name)
{
    if (object == nullptr)
        return;
    if (name == "Road_Tile6_Upgrade7" || name == "Rail_Tile8_Upgrade5")
    {
        object->SetActive(true);
        PlayLandmarkState(object, "Appear");
        return;
    }
    if (name == "Fountain_Upgrade7")
        PlayLandmarkParticles(KestoEngine::GameObject::Find(GameText("WaterFountain")));
    else if (name == "BubbleMachine_Upgrade7")
        PlayLandmarkParticles(KestoEngine::GameObject::Find(GameText("BubblesMachine")));
    PlayLandmarkState(object, "StartUp");
}
} // namespace Game
