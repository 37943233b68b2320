#include "Game/Reversi/ReversiGem.h"

#include "Game/Reversi/ReversiGameplay.h"
#include "Game/Reversi/ReversiSceneObjects.h"
#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

#include <algorithm>

// clang-format off
LINTRA_CLASS(ReversiGem, "Assembly-CSharp.dll", "", "ReversiGem", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr float kBeforeFlight = 1.0f;
constexpr float kGemStepSeconds = 0.01f;
constexpr float kToMiddlePerStep = 0.03f;
constexpr float kSwellSeconds = 1.0f;
constexpr float kSwellPerSecond = 2.0f;
constexpr float kToTopPerStep = 0.05f;

KestoEngine::Transform* TransformOf(const char* name)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(Game::GameText(name));
    return object != nullptr ? object->get_transform() : nullptr;
}

System::Collections::IteratorBlock Flight(ReversiGem* self)
{
    KestoEngine::Transform* transform = self->get_transform();
    co_yield KestoEngine::WaitForSeconds::New(kBeforeFlight);
    if (self->targetMiddle == nullptr || self->targetTop == nullptr)
    {
        Game::GameError("[ReversiGem] The gem targets are missing: the gem goes without its flight");
        KestoEngine::Object::Destroy(self->get_gameObject());
        co_return;
    }
    for (float progress = 0.0f; progress < 1.0f;)
    {
        progress = std::min(progress + kToMiddlePerStep, 1.0f);
        transform->set_position(KestoEngine::Vector3::Lerp(self->v_startPosition, self->targetMiddle->get_position(), progress));
        co_yield KestoEngine::WaitForSeconds::New(kGemStepSeconds);
    }
    const float swellStart = KestoEngine::Time::get_timeSinceLevelLoad();
    while (KestoEngine::Time::get_timeSinceLevelLoad() - swellStart < kSwellSeconds)
    {
        const float grow = kSwellPerSecond * KestoEngine::Time::get_deltaTime();
        transform->set_localScale(transform->get_localScale() + KestoEngine::Vector3(grow, grow, grow));
        co_yield KestoEngine::WaitForSeconds::New(kGemStepSeconds);
    }
    for (float progress = 0.0f; progress < 1.0f;)
    {
        progress = std::min(progress + kToTopPerStep, 1.0f);
        transform->set_position(
            KestoEngine::Vector3::Lerp(self->targetMiddle->get_position(), self->targetTop->get_position(), progress));
        co_yield KestoEngine::WaitForSeconds::New(kGemStepSeconds);
    }
    KestoEngine::Object::Destroy(self->get_gameObject());
}
} // namespace

void ReversiGem::Start()
{
    rg_gameplayController = FindSceneComponent<ReversiGameplay>("GameplayController");
    targetMiddle = TransformOf("Gem_Target_Middle");
    targetTop = TransformOf("Gem_Target_Top");
    v_startPosition = get_transform()->get_position();
}

System::Collections::IEnumerator* ReversiGem::GemMoveAnimation()
{
    return Flight(this);
}
