#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "UI/Core/CanvasUpdate.h"

// The layout of one root, queued in the canvas update registry when something under it changes
// and run in its Layout stage: horizontal sizes bottom-up, horizontal placement top-down, then
// the same vertically, so every width is final before any height is computed. Two rebuilders
// of the same root are equal, so the queue holds one per root.
namespace KestoEngine
{
struct RectTransform;
}

namespace KestoEngine::UI
{
struct LayoutRebuilder : lintra::Object
{
    LINTRA_OBJECT(LayoutRebuilder, lintra::Object)
    // What a pass does to each component (an ILayoutElement or ILayoutController).
    using ComponentAction = void (*)(Component* component);

    static bool s_JoinedDrivenProperties;

    RectTransform* m_ToRebuild;

    void ctor(RectTransform* controller);

    // Walks up to the outermost enabled layout group over `rect` and queues that root; a
    // rectangle with no controller of its own and no controlling group queues nothing.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Acts in the Layout stage only.
    void Rebuild(CanvasUpdate executing);
    Transform* get_transform();
    bool IsDestroyed();
    bool Equals(lintra::Object* other) override;
    int32_t GetHashCode() override;
    lintra::String* ToString() override;

    static bool ValidLayoutGroup(RectTransform* parent);
    static bool ValidController(RectTransform* layoutRoot);
    static void MarkLayoutRootForRebuild(RectTransform* controller);
    // Children first, then this rectangle's elements; a rectangle without enabled elements is
    // skipped with its whole subtree.
    static void PerformLayoutCalculation(RectTransform* rect, ComponentAction action);
    // Self controllers, then the other controllers, then the children; a rectangle without
    // enabled controllers is skipped with its whole subtree.
    static void PerformLayoutControl(RectTransform* rect, ComponentAction action);
    // Drops behaviours that are disabled or on inactive objects; other components stay.
    static void StripDisabledBehavioursFromList(lintra::List<Component*>* components);
    static void ReapplyDrivenProperties(RectTransform* driven);
    // Joins RectTransform.reapplyDrivenProperties, once.
    static void JoinDrivenProperties();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkLayoutRebuilderClasses();
} // namespace KestoEngine::UI
