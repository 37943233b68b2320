#include "UI/Layout/HorizontalLayoutGroup.h"

#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// clang-format off
LINTRA_CLASS(HorizontalLayoutGroup, kUIAssembly, "KestoEngine.UI", "HorizontalLayoutGroup", HorizontalOrVerticalLayoutGroup,
             lintra::kClassPublic)
    LINTRA_CTOR(ctor)
    LINTRA_VIRTUAL(CalculateLayoutInputHorizontal, lintra::kMethodPublic)
    LINTRA_VIRTUAL(CalculateLayoutInputVertical, lintra::kMethodPublic)
    LINTRA_VIRTUAL(SetLayoutHorizontal, lintra::kMethodPublic)
    LINTRA_VIRTUAL(SetLayoutVertical, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkHorizontalLayoutGroupClasses()
{
}

void HorizontalLayoutGroup::ctor()
{
    HorizontalOrVerticalLayoutGroup::ctor();
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}

void HorizontalLayoutGroup::CalculateLayoutInputVertical()
{
    CalcAlongAxis(1, false);
}

void HorizontalLayoutGroup::SetLayoutHorizontal()
{
    SetChildrenAlongAxis(0, false);
}

void HorizontalLayoutGroup::SetLayoutVertical()
{
    SetChildrenAlongAxis(1, false);
}
} // namespace KestoEngine::UI
