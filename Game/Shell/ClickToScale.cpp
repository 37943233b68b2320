#include "Game/Shell/ClickToScale.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(ClickToScale, "Assembly-CSharp.dll", "", "ClickToScale", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void ClickToScale::ctor()
{
    scale = 1.1f;
}

void ClickToScale::Start()
{
    upScale = get_transform()->get_localScale();
    downScale = KestoEngine::Vector3(upScale.x * scale, upScale.y * scale, upScale.z * scale);
}

void ClickToScale::OnMouseDown(dfControl*, dfMouseEventArgs*)
{
    get_transform()->set_localScale(downScale);
}

void ClickToScale::OnMouseUp(dfControl*, dfMouseEventArgs*)
{
    get_transform()->set_localScale(upScale);
}
} // namespace Game
