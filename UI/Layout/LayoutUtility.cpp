#include "UI/Layout/LayoutUtility.h"

#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "UI/Collections/ComponentListPool.h"
#include "UI/Layout/LayoutInterfaces.h"
#include "UI/UIAssembly.h"

#include <limits>

namespace KestoEngine::UI
{

// clang-format off
LINTRA_CLASS(LayoutUtility, kUIAssembly, "KestoEngine.UI", "LayoutUtility", lintra::Object,
             lintra::kClassPublic | lintra::kClassAbstract | lintra::kClassSealed)
    LINTRA_METHOD(GetMinSize, lintra::kMethodPublic)
    LINTRA_METHOD(GetPreferredSize, lintra::kMethodPublic)
    LINTRA_METHOD(GetFlexibleSize, lintra::kMethodPublic)
    LINTRA_METHOD(GetMinWidth, lintra::kMethodPublic)
    LINTRA_METHOD(GetPreferredWidth, lintra::kMethodPublic)
    LINTRA_METHOD(GetFlexibleWidth, lintra::kMethodPublic)
    LINTRA_METHOD(GetMinHeight, lintra::kMethodPublic)
    LINTRA_METHOD(GetPreferredHeight, lintra::kMethodPublic)
    LINTRA_METHOD(GetFlexibleHeight, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkLayoutUtilityClasses()
{
}

float LayoutUtility::MinWidthOf(lintra::Object* element)
{
    return LINTRA_INTERFACE_CALL(ILayoutElement, get_minWidth, element);
}

float LayoutUtility::PreferredWidthOf(lintra::Object* element)
{
    return LINTRA_INTERFACE_CALL(ILayoutElement, get_preferredWidth, element);
}

float LayoutUtility::FlexibleWidthOf(lintra::Object* element)
{
    return LINTRA_INTERFACE_CALL(ILayoutElement, get_flexibleWidth, element);
}

float LayoutUtility::MinHeightOf(lintra::Object* element)
{
    return LINTRA_INTERFACE_CALL(ILayoutElement, get_minHeight, element);
}

float LayoutUtility::PreferredHeightOf(lintra::Object* element)
{
    return LINTRA_INTERFACE_CALL(ILayoutElement, get_preferredHeight, element);
}

float LayoutUtility::FlexibleHeightOf(lintra::Object* element)
{
    return LINTRA_INTERFACE_CALL(ILayoutElement, get_flexibleHeight, element);
}

float LayoutUtility::GetMinSize(RectTransform* rect, int32_t axis)
{
    return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
}

float LayoutUtility::GetPreferredSize(RectTransform* rect, int32_t axis)
{
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}

float LayoutUtility::GetFlexibleSize(RectTransform* rect, int32_t axis)
{
    return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

float LayoutUtility::GetMinWidth(RectTransform* rect)
{
    return GetLayoutProperty(rect, &MinWidthOf, 0.0f);
}

float LayoutUtility::GetPreferredWidth(RectTransform* rect)
{
    const float minimum = GetLayoutProperty(rect, &MinWidthOf, 0.0f);
    const float preferred = GetLayoutProperty(rect, &PreferredWidthOf, 0.0f);
    return minimum > preferred ? minimum : preferred;
}

float LayoutUtility::GetFlexibleWidth(RectTransform* rect)
{
    return GetLayoutProperty(rect, &FlexibleWidthOf, 0.0f);
}

float LayoutUtility::GetMinHeight(RectTransform* rect)
{
    return GetLayoutProperty(rect, &MinHeightOf, 0.0f);
}

float LayoutUtility::GetPreferredHeight(RectTransform* rect)
{
    const float minimum = GetLayoutProperty(rect, &MinHeightOf, 0.0f);
    const float preferred = GetLayoutProperty(rect, &PreferredHeightOf, 0.0f);
    return minimum > preferred ? minimum : preferred;
}

float LayoutUtility::GetFlexibleHeight(RectTransform* rect)
{
    return GetLayoutProperty(rect, &FlexibleHeightOf, 0.0f);
}

float LayoutUtility::GetLayoutProperty(RectTransform* rect, Property property, float defaultValue)
{
    lintra::Object* source = nullptr;
    return GetLayoutProperty(rect, property, defaultValue, source);
}

float LayoutUtility::GetLayoutProperty(RectTransform* rect, Property property, float defaultValue, lintra::Object*& source)
{
    source = nullptr;
    if (!KestoEngine::Object::op_Implicit(rect))
        return 0.0f;
    float value = defaultValue;
    int32_t best = std::numeric_limits<int32_t>::min();
    lintra::List<Component*>* components = ComponentListPool::Get();
    rect->GetComponents(TypeObjectOf<ILayoutElement>(), components);
    for (int32_t i = 0; i < components->get_Count(); ++i)
    {
        Component* element = components->get_Item(i);
        if (auto* behaviour = lintra::As<Behaviour>(element);
            behaviour != nullptr && (!behaviour->get_enabled() || !behaviour->get_isActiveAndEnabled()))
            continue;
        const int32_t priority = LINTRA_INTERFACE_CALL(ILayoutElement, get_layoutPriority, element);
        if (priority < best)
            continue;
        const float candidate = property(element);
        // Not specified; a NaN fails the test too and is skipped.
        if (!(candidate >= 0.0f))
            continue;
        if (priority > best)
        {
            value = candidate;
            best = priority;
            source = element;
        }
        else if (candidate > value)
        {
            value = candidate;
            source = element;
        }
    }
    ComponentListPool::Release(components);
    return value;
}
} // namespace KestoEngine::UI
