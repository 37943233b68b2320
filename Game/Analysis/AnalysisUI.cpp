#include "Game/Analysis/AnalysisUI.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(AnalysisUI, "Assembly-CSharp.dll", "", "AnalysisUI", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void LinkAnalysisUI()
{
}
} // namespace Game
