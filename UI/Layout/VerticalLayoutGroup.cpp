#include "UI/Layout/VerticalLayoutGroup.h"

#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// clang-format off
LINTRA_CLASS(VerticalLayoutGroup, kUIAssembly, "KestoEngine.UI", "VerticalLayoutGroup", HorizontalOrVerticalLayoutGroup,
             lintra::kClassPublic)
    LINTRA_CTOR(ctor)
    LINTRA_VIRTUAL(CalculateLayoutInputHorizontal, lintra::kMethodPublic)
    LINTRA_VIRTUAL(CalculateLayoutInputVertical, lintra::kMethodPublic)
    LINTRA_VIRTUAL(SetLayoutHorizontal, lintra::kMethodPublic)
    LINTRA_VIRTUAL(SetLayoutVertical, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkVerticalLayoutGroupClasses()
{
}

void VerticalLayoutGroup::ctor()
{
    HorizontalOrVerticalLayoutGroup::ctor();
}

void VerticalLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}

void VerticalLayoutGroup::CalculateLayoutInputVertical()
{
    CalcAlongAxis(1, true);
}

void VerticalLayoutGroup::SetLayoutHorizontal()
{
    SetChildrenAlongAxis(0, true);
}

void VerticalLayoutGroup::SetLayoutVertical()
{
    SetChildrenAlongAxis(1, true);
}
} // namespace KestoEngine::UI
