#include "Game/World/PotionAnimator.h"

#include "Game/Shell/GameLog.h"
#include "Game/World/ShakeTuning.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <cmath>

namespace Game
{
// clang-format off
LINTRA_CLASS(PotionAnimator, "Assembly-CSharp.dll", "", "PotionAnimator", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
constexpr char kLoopName[] = "jumpPotionLoop";
} // namespace

void PotionAnimator::ctor()
{
    MonoBehaviour::ctor();
    butRot = lintra::NewArrayOf<float>(lintra::ClassOf<float>(), kButtons);
    degradation = lintra::NewArrayOf<float>(lintra::ClassOf<float>(), kButtons);
    buttonisAnimating = lintra::NewArrayOf<bool>(lintra::ClassOf<bool>(), kButtons);
    ButtonPos = lintra::NewArrayOf<KestoEngine::Vector3>(lintra::ClassOf<KestoEngine::Vector3>(), kButtons);
    for (int32_t i = 0; i < kButtons; ++i)
        degradation->At(i) = 1.0f;
    SetShakeTuning(*this);
    loopName = GameText("");
    potionNumber = 1;
}

dfButton* PotionAnimator::ButtonAt(int32_t id)
{
    if (potionButtons == nullptr || id < 0 || id >= potionButtons->Length())
        return nullptr;
    return potionButtons->At(id);
}

void PotionAnimator::Start()
{
    // An animation asked before Start (the world controller's start-up runs first) keeps its
    // phase and amplitude.
    if (wait)
        return;
    for (int32_t i = 0; i < std::min(potionNumber, kButtons); ++i)
    {
        butRot->At(i) = 0.0f;
        degradation->At(i) = 1.0f;
        buttonisAnimating->At(i) = false;
    }
}

void PotionAnimator::setUpPotionAnimations(lintra::ArrayOf<dfButton*>* pb)
{
    potionButtons = pb;
    for (int32_t i = 0; i < std::min(potionNumber, kButtons); ++i)
        if (dfButton* button = ButtonAt(i))
            ButtonPos->At(i) = button->get_transform()->get_position();
}

void PotionAnimator::Update()
{
    const float delta = KestoEngine::Time::get_deltaTime();
    for (int32_t i = 0; i < kButtons; ++i)
    {
        if (!buttonisAnimating->At(i))
            continue;
        dfButton* button = ButtonAt(i);
        if (button == nullptr)
        {
            buttonisAnimating->At(i) = false;
            continue;
        }
        KestoEngine::Transform* transform = button->get_transform();
        butRot->At(i) += delta * speed;
        const float amplitude = degradation->At(i);
        transform->set_eulerAngles(
            KestoEngine::Vector3(0.0f, 0.0f, std::cos(butRot->At(i)) * RotDamp * rotationFactor * amplitude));
        KestoEngine::Vector3 position = ButtonPos->At(i);
        position.y += std::fabs(std::sin(butRot->At(i) / 10.0f) * jumpHeight * amplitude) * JumpDamp;
        transform->set_position(position);
        degradation->At(i) -= delta / degradationFactor;
        if (degradation->At(i) < 0.0f)
        {
            buttonisAnimating->At(i) = false;
            transform->set_rotation(KestoEngine::Quaternion::get_identity());
            transform->set_position(ButtonPos->At(i));
            // The loop is driven by its own button, whichever button's animation ended.
            loopManager(loopID);
        }
    }
}

bool PotionAnimator::StartAnimation(int32_t id, float rotationWeight, float jumpWeight)
{
    if (id < 0 || id >= kButtons)
        return false;
    RotDamp = rotationWeight;
    JumpDamp = jumpWeight;
    buttonisAnimating->At(id) = true;
    degradation->At(id) = 1.0f;
    butRot->At(id) = 0.0f;
    wait = true;
    return true;
}

void PotionAnimator::jumpPotion(int32_t id)
{
    GameLog("[World] potion " + std::to_string(id) + " jumps");
    StartAnimation(id, 0.2f, 1.0f);
}

void PotionAnimator::shakePotion(int32_t id)
{
    GameLog("[World] potion " + std::to_string(id) + " shakes");
    // Tilt only: the jump keeps the weight it had.
    StartAnimation(id, 1.0f, JumpDamp);
}

void PotionAnimator::jumpPotionLoop(int32_t id)
{
    GameLog("[World] potion " + std::to_string(id) + " jumps on");
    if (!StartAnimation(id, 0.0f, 0.2f))
        return;
    loop = true;
    loopName = GameText(kLoopName);
    loopID = id;
}

void PotionAnimator::loopManager(int32_t id)
{
    if (loop && GameUtf8(loopName) == kLoopName)
        jumpPotionLoop(id);
}
} // namespace Game
