#pragma once

#include "UI/Collections/IndexedSet.h"
#include "UI/Core/CanvasUpdate.h"

// The per-frame rebuild queue of the managed UI: elements queue themselves when they change,
// and Canvas.willRenderCanvases runs the layout stages over the layout queue, outer elements
// first, then the render stages over the graphic queue, each element once per frame.
namespace KestoEngine::UI
{
struct CanvasUpdateRegistry : lintra::Object
{
    LINTRA_OBJECT(CanvasUpdateRegistry, lintra::Object)
    using Queue = Collections::IndexedSet<lintra::Object*>;

    static CanvasUpdateRegistry* s_Instance;

    bool m_PerformingLayoutUpdate;
    bool m_PerformingGraphicUpdate;
    Queue* m_LayoutRebuildQueue;
    Queue* m_GraphicRebuildQueue;

    // Makes both queues and joins Canvas.willRenderCanvases.
    void ctor();
    static CanvasUpdateRegistry* get_instance();

    // A null element is ignored by all three.
    // The layout queue takes elements at any time: one added during the layout stages is still
    // reached by them and dropped by the clear that ends them.
    static void RegisterCanvasElementForLayoutRebuild(lintra::Object* element);
    // Refused with an error while the render stages run.
    static void RegisterCanvasElementForGraphicRebuild(lintra::Object* element);
    // Each queue refuses with an error while its own stages run.
    static void UnRegisterCanvasElementForRebuild(lintra::Object* element);
    static bool IsRebuildingLayout();
    static bool IsRebuildingGraphics();

    void InternalRegisterCanvasElementForLayoutRebuild(lintra::Object* element);
    void InternalRegisterCanvasElementForGraphicRebuild(lintra::Object* element);
    void InternalUnRegisterCanvasElementForLayoutRebuild(lintra::Object* element);
    void InternalUnRegisterCanvasElementForGraphicRebuild(lintra::Object* element);

    void PerformUpdate();
    void CleanInvalidItems();
    static int32_t ParentCount(Transform* child);
    static int32_t SortLayoutList(lintra::Object* x, lintra::Object* y);
    // Null, or an engine object that was destroyed.
    static bool ObjectValidForUpdate(lintra::Object* element);
    // Rebuild(stage) of every valid element of the queue by index (the count is read again at
    // every step); an exception is logged with the element's transform and the next one runs.
    static void RunStage(Queue* queue, CanvasUpdate stage);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkCanvasUpdateRegistryClasses();
} // namespace KestoEngine::UI
