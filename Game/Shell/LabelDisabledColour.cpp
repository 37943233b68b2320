#include "Game/Shell/LabelDisabledColour.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(LabelDisabledColour, "Assembly-CSharp.dll", "", "LabelDisabledColour", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(DynamicPanelScaler, "Assembly-CSharp.dll", "", "DynamicPanelScaler", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void LabelDisabledColour::Start()
{
    dfl_thisLabel = GetComponent<dfLabel>();
    if (dfl_thisLabel != nullptr)
        dfl_thisLabel->set_DisabledColor(KestoEngine::Color32(0, 0, 0, 255));
}

void LabelDisabledColour::Update()
{
}

void DynamicPanelScaler::Start()
{
}

void DynamicPanelScaler::Update()
{
}
} // namespace Game
