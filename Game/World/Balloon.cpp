#include "Game/World/Balloon.h"

#include "ScriptingAPI/Animator/Animator.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(Balloon, "Assembly-CSharp.dll", "", "Balloon", activeObject, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void Balloon::killWithDelayAndAnimation(float timerSet, lintra::String* anim)
{
    killTimer = timerSet;
    shouldKill = true;
    // A kill asked in the frame the balloon was made comes before its Start.
    if (animator == nullptr)
        animator = GetComponent<KestoEngine::Animator>();
    if (animator != nullptr)
        animator->SetTrigger(anim);
}

void Balloon::Update()
{
    runkillTimer();
}

void Balloon::runkillTimer()
{
    if (!shouldKill)
        return;
    killTimer -= KestoEngine::Time::get_deltaTime();
    if (killTimer < 0.0f)
        KestoEngine::Object::DestroyImmediate(get_gameObject());
}
} // namespace Game
