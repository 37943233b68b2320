#include "Game/Sample/SampleTapTarget.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(TapTarget, "Assembly-CSharp.dll", "Sample", "TapTarget", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void TapTarget::OnMouseDown()
{
    LINTRA_FRAME_AT(&TapTarget::OnMouseDown, "TapTarget.cs", 8);
    KestoEngine::Debug::Log(SampleLine(this, "OnMouseDown"));
}

void TapTarget::OnMouseUpAsButton()
{
    LINTRA_FRAME_AT(&TapTarget::OnMouseUpAsButton, "TapTarget.cs", 13);
    KestoEngine::Debug::Log(SampleLine(this, "OnMouseUpAsButton"));
}

void LinkSampleTapTarget()
{
}
} // namespace Sample
