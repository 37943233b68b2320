#include "UI/Layout/LayoutRebuilder.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "UI/Collections/ComponentListPool.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Layout/LayoutInterfaces.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
bool LayoutRebuilder::s_JoinedDrivenProperties = false;

// clang-format off
LINTRA_CLASS(LayoutRebuilder, kUIAssembly, "KestoEngine.UI", "LayoutRebuilder", lintra::Object,
             lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_IMPLEMENTS(ICanvasElement)
    LINTRA_STATIC_FIELD(s_JoinedDrivenProperties, lintra::kFieldPrivate)
    LINTRA_FIELD(m_ToRebuild, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(MarkLayoutForRebuild, lintra::kMethodPublic)
    LINTRA_METHOD(Rebuild, lintra::kMethodPublic)
    LINTRA_METHOD(get_transform, lintra::kMethodPublic)
    LINTRA_METHOD(IsDestroyed, lintra::kMethodPublic)
    LINTRA_VIRTUAL(Equals, lintra::kMethodPublic)
    LINTRA_VIRTUAL(GetHashCode, lintra::kMethodPublic)
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
    LINTRA_METHOD(ValidLayoutGroup, lintra::kMethodPrivate)
    LINTRA_METHOD(ValidController, lintra::kMethodPrivate)
    LINTRA_METHOD(MarkLayoutRootForRebuild, lintra::kMethodPrivate)
    LINTRA_METHOD(ReapplyDrivenProperties, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkLayoutRebuilderClasses()
{
}

namespace
{
void CalculateHorizontal(Component* element)
{
    LINTRA_INTERFACE_CALL(ILayoutElement, CalculateLayoutInputHorizontal, element);
}

void CalculateVertical(Component* element)
{
    LINTRA_INTERFACE_CALL(ILayoutElement, CalculateLayoutInputVertical, element);
}

void SetHorizontal(Component* controller)
{
    LINTRA_INTERFACE_CALL(ILayoutController, SetLayoutHorizontal, controller);
}

void SetVertical(Component* controller)
{
    LINTRA_INTERFACE_CALL(ILayoutController, SetLayoutVertical, controller);
}

// Whether `rect` has at least one enabled component of the interface.
bool HasEnabledComponent(RectTransform* rect, lintra::Type* interfaceType)
{
    if (!KestoEngine::Object::op_Implicit(rect))
        return false;
    lintra::List<Component*>* components = ComponentListPool::Get();
    rect->GetComponents(interfaceType, components);
    LayoutRebuilder::StripDisabledBehavioursFromList(components);
    const bool found = components->get_Count() > 0;
    ComponentListPool::Release(components);
    return found;
}
} // namespace

void LayoutRebuilder::ctor(RectTransform* controller)
{
    m_ToRebuild = controller;
}

void LayoutRebuilder::JoinDrivenProperties()
{
    if (s_JoinedDrivenProperties)
        return;
    s_JoinedDrivenProperties = true;
    RectTransform::add_reapplyDrivenProperties(
        System::NewDelegate<RectTransform::ReapplyDrivenProperties, &LayoutRebuilder::ReapplyDrivenProperties>(nullptr));
}

void LayoutRebuilder::ReapplyDrivenProperties(RectTransform* driven)
{
    MarkLayoutForRebuild(driven);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect)
{
    JoinDrivenProperties();
    if (!KestoEngine::Object::op_Implicit(rect))
        return;
    RectTransform* layoutRoot = rect;
    for (;;)
    {
        auto* parent = lintra::As<RectTransform>(layoutRoot->get_parent());
        if (!ValidLayoutGroup(parent))
            break;
        layoutRoot = parent;
    }
    if (layoutRoot == rect && !ValidController(rect))
        return;
    MarkLayoutRootForRebuild(layoutRoot);
}

bool LayoutRebuilder::ValidLayoutGroup(RectTransform* parent)
{
    return HasEnabledComponent(parent, TypeObjectOf<ILayoutGroup>());
}

bool LayoutRebuilder::ValidController(RectTransform* layoutRoot)
{
    return HasEnabledComponent(layoutRoot, TypeObjectOf<ILayoutController>());
}

void LayoutRebuilder::MarkLayoutRootForRebuild(RectTransform* controller)
{
    if (!KestoEngine::Object::op_Implicit(controller))
        return;
    auto* rebuilder = lintra::New<LayoutRebuilder>(&lintra::ClassStorage<LayoutRebuilder>());
    rebuilder->ctor(controller);
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(rebuilder);
}

void LayoutRebuilder::Rebuild(CanvasUpdate executing)
{
    if (executing != CanvasUpdate::Layout)
        return;
    // A raise from an element ends this rebuilder's passes; the registry logs it.
    PerformLayoutCalculation(m_ToRebuild, &CalculateHorizontal);
    PerformLayoutControl(m_ToRebuild, &SetHorizontal);
    PerformLayoutCalculation(m_ToRebuild, &CalculateVertical);
    PerformLayoutControl(m_ToRebuild, &SetVertical);
}

void LayoutRebuilder::PerformLayoutCalculation(RectTransform* rect, ComponentAction action)
{
    if (!KestoEngine::Object::op_Implicit(rect))
        return;
    lintra::List<Component*>* components = ComponentListPool::Get();
    rect->GetComponents(TypeObjectOf<ILayoutElement>(), components);
    StripDisabledBehavioursFromList(components);
    if (components->get_Count() > 0)
    {
        for (int32_t i = 0; i < rect->get_childCount(); ++i)
            PerformLayoutCalculation(lintra::As<RectTransform>(rect->GetChild(i)), action);
        for (int32_t i = 0; i < components->get_Count(); ++i)
            action(components->get_Item(i));
    }
    ComponentListPool::Release(components);
}

void LayoutRebuilder::PerformLayoutControl(RectTransform* rect, ComponentAction action)
{
    if (!KestoEngine::Object::op_Implicit(rect))
        return;
    lintra::List<Component*>* components = ComponentListPool::Get();
    rect->GetComponents(TypeObjectOf<ILayoutController>(), components);
    StripDisabledBehavioursFromList(components);
    if (components->get_Count() > 0)
    {
        for (int32_t i = 0; i < components->get_Count(); ++i)
            if (lintra::IsInst<ILayoutSelfController>(components->get_Item(i)))
                action(components->get_Item(i));
        for (int32_t i = 0; i < components->get_Count(); ++i)
            if (!lintra::IsInst<ILayoutSelfController>(components->get_Item(i)))
                action(components->get_Item(i));
        for (int32_t i = 0; i < rect->get_childCount(); ++i)
            PerformLayoutControl(lintra::As<RectTransform>(rect->GetChild(i)), action);
    }
    ComponentListPool::Release(components);
}

void LayoutRebuilder::StripDisabledBehavioursFromList(lintra::List<Component*>* components)
{
    int32_t kept = 0;
    const int32_t count = components->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        Component* component = components->get_Item(i);
        auto* behaviour = lintra::As<Behaviour>(component);
        if (behaviour != nullptr && (!behaviour->get_enabled() || !behaviour->get_isActiveAndEnabled()))
            continue;
        components->set_Item(kept++, component);
    }
    while (components->get_Count() > kept)
        components->RemoveAt(components->get_Count() - 1);
}

Transform* LayoutRebuilder::get_transform()
{
    return m_ToRebuild;
}

bool LayoutRebuilder::IsDestroyed()
{
    return !KestoEngine::Object::op_Implicit(m_ToRebuild);
}

bool LayoutRebuilder::Equals(lintra::Object* other)
{
    auto* rebuilder = lintra::As<LayoutRebuilder>(other);
    return rebuilder != nullptr && KestoEngine::Object::op_Equality(m_ToRebuild, rebuilder->m_ToRebuild);
}

int32_t LayoutRebuilder::GetHashCode()
{
    return m_ToRebuild != nullptr ? m_ToRebuild->GetHashCode() : 0;
}

lintra::String* LayoutRebuilder::ToString()
{
    lintra::String* root = m_ToRebuild != nullptr ? m_ToRebuild->ToString() : lintra::NewStringUTF8("null");
    return System::StringMembers::Concat(lintra::NewStringUTF8("(Layout Rebuilder for) "), root);
}
} // namespace KestoEngine::UI
