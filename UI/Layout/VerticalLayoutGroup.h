#pragma once

#include "UI/Layout/HorizontalOrVerticalLayoutGroup.h"

// Children in a column, top to bottom.
namespace KestoEngine::UI
{
struct VerticalLayoutGroup : HorizontalOrVerticalLayoutGroup
{
    LINTRA_OBJECT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
    void ctor();
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkVerticalLayoutGroupClasses();
} // namespace KestoEngine::UI
