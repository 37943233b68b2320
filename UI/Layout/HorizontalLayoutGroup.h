#pragma once

#include "UI/Layout/HorizontalOrVerticalLayoutGroup.h"

// Children in a row, left to right.
namespace KestoEngine::UI
{
struct HorizontalLayoutGroup : HorizontalOrVerticalLayoutGroup
{
    LINTRA_OBJECT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
    void ctor();
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkHorizontalLayoutGroupClasses();
} // namespace KestoEngine::UI
