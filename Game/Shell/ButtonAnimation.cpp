#include "Game/Shell/ButtonAnimation.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(ButtonAnimation, "Assembly-CSharp.dll", "", "ButtonAnimation", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ButtonAnimation::OnMouseDown(dfControl*, dfMouseEventArgs*)
{
    if (buttonAnimation != nullptr)
        buttonAnimation->PlayForward();
}

void ButtonAnimation::OnMouseUp(dfControl*, dfMouseEventArgs*)
{
    if (buttonAnimation != nullptr)
        buttonAnimation->PlayReverse();
}
} // namespace Game
