#include "UI/Layout/LayoutInterfaces.h"

#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// clang-format off
LINTRA_CLASS(ILayoutElement, kUIAssembly, "KestoEngine.UI", "ILayoutElement", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(CalculateLayoutInputHorizontal)
    LINTRA_INTERFACE_METHOD(CalculateLayoutInputVertical)
    LINTRA_INTERFACE_METHOD(get_minWidth)
    LINTRA_INTERFACE_METHOD(get_preferredWidth)
    LINTRA_INTERFACE_METHOD(get_flexibleWidth)
    LINTRA_INTERFACE_METHOD(get_minHeight)
    LINTRA_INTERFACE_METHOD(get_preferredHeight)
    LINTRA_INTERFACE_METHOD(get_flexibleHeight)
    LINTRA_INTERFACE_METHOD(get_layoutPriority)
LINTRA_END()
LINTRA_CLASS(ILayoutController, kUIAssembly, "KestoEngine.UI", "ILayoutController", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(SetLayoutHorizontal)
    LINTRA_INTERFACE_METHOD(SetLayoutVertical)
LINTRA_END()
LINTRA_CLASS(ILayoutGroup, kUIAssembly, "KestoEngine.UI", "ILayoutGroup", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
LINTRA_END()
LINTRA_CLASS(ILayoutSelfController, kUIAssembly, "KestoEngine.UI", "ILayoutSelfController", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
LINTRA_END()
LINTRA_CLASS(ILayoutIgnorer, kUIAssembly, "KestoEngine.UI", "ILayoutIgnorer", lintra::Object,
             lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(get_ignoreLayout)
LINTRA_END()
// clang-format on

void LinkLayoutInterfaceClasses()
{
}

// Interface methods are metadata only; the bodies exist for the C++ declarations.
void ILayoutElement::CalculateLayoutInputHorizontal()
{
}

void ILayoutElement::CalculateLayoutInputVertical()
{
}

float ILayoutElement::get_minWidth()
{
    return -1.0f;
}

float ILayoutElement::get_preferredWidth()
{
    return -1.0f;
}

float ILayoutElement::get_flexibleWidth()
{
    return -1.0f;
}

float ILayoutElement::get_minHeight()
{
    return -1.0f;
}

float ILayoutElement::get_preferredHeight()
{
    return -1.0f;
}

float ILayoutElement::get_flexibleHeight()
{
    return -1.0f;
}

int32_t ILayoutElement::get_layoutPriority()
{
    return 0;
}

void ILayoutController::SetLayoutHorizontal()
{
}

void ILayoutController::SetLayoutVertical()
{
}

bool ILayoutIgnorer::get_ignoreLayout()
{
    return false;
}
} // namespace KestoEngine::UI
