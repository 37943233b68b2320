#include "UI/Core/CanvasUpdateRegistry.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/Transform.h"

namespace KestoEngine::UI
{
CanvasUpdateRegistry* CanvasUpdateRegistry::s_Instance = nullptr;

// clang-format off
LINTRA_CLASS(CanvasUpdateRegistry, kUIAssembly, "KestoEngine.UI", "CanvasUpdateRegistry", lintra::Object, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(s_Instance, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PerformingLayoutUpdate, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PerformingGraphicUpdate, lintra::kFieldPrivate)
    LINTRA_FIELD(m_LayoutRebuildQueue, lintra::kFieldPrivate)
    LINTRA_FIELD(m_GraphicRebuildQueue, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_instance, lintra::kMethodPublic)
    LINTRA_METHOD(RegisterCanvasElementForLayoutRebuild, lintra::kMethodPublic)
    LINTRA_METHOD(RegisterCanvasElementForGraphicRebuild, lintra::kMethodPublic)
    LINTRA_METHOD(UnRegisterCanvasElementForRebuild, lintra::kMethodPublic)
    LINTRA_METHOD(IsRebuildingLayout, lintra::kMethodPublic)
    LINTRA_METHOD(IsRebuildingGraphics, lintra::kMethodPublic)
    LINTRA_METHOD(PerformUpdate, lintra::kMethodPrivate)
    LINTRA_METHOD(ParentCount, lintra::kMethodPrivate)
    LINTRA_METHOD(SortLayoutList, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkCanvasUpdateRegistryClasses()
{
}

namespace
{
void LogRefused(const char* format, lintra::Object* element)
{
    Debug::LogError(System::StringMembers::Format(lintra::NewStringUTF8(format), element));
}

// A component's transform is its own; other elements answer through the interface.
Transform* ElementTransform(lintra::Object* element)
{
    if (auto* component = lintra::As<Component>(element))
        return component->get_transform();
    return LINTRA_INTERFACE_CALL(ICanvasElement, get_transform, element);
}

bool IsDestroyedElement(lintra::Object* element)
{
    return LINTRA_INTERFACE_CALL(ICanvasElement, IsDestroyed, element);
}
} // namespace

void CanvasUpdateRegistry::ctor()
{
    m_LayoutRebuildQueue = Queue::New();
    m_GraphicRebuildQueue = Queue::New();
    Canvas::add_willRenderCanvases(System::NewDelegate<Canvas::WillRenderCanvases, &CanvasUpdateRegistry::PerformUpdate>(this));
}

CanvasUpdateRegistry* CanvasUpdateRegistry::get_instance()
{
    if (s_Instance == nullptr)
    {
        auto* made = lintra::New<CanvasUpdateRegistry>(&lintra::ClassStorage<CanvasUpdateRegistry>());
        made->ctor();
        s_Instance = made;
    }
    return s_Instance;
}

void CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(lintra::Object* element)
{
    get_instance()->InternalRegisterCanvasElementForLayoutRebuild(element);
}

void CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(lintra::Object* element)
{
    get_instance()->InternalRegisterCanvasElementForGraphicRebuild(element);
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(lintra::Object* element)
{
    if (element == nullptr)
        return;
    CanvasUpdateRegistry* registry = get_instance();
    registry->InternalUnRegisterCanvasElementForLayoutRebuild(element);
    registry->InternalUnRegisterCanvasElementForGraphicRebuild(element);
}

bool CanvasUpdateRegistry::IsRebuildingLayout()
{
    return get_instance()->m_PerformingLayoutUpdate;
}

bool CanvasUpdateRegistry::IsRebuildingGraphics()
{
    return get_instance()->m_PerformingGraphicUpdate;
}

void CanvasUpdateRegistry::InternalRegisterCanvasElementForLayoutRebuild(lintra::Object* element)
{
    // A null element has nothing to rebuild, and the queue's dictionary takes no null key.
    if (element == nullptr)
        return;
    m_LayoutRebuildQueue->Add(element);
}

void CanvasUpdateRegistry::InternalRegisterCanvasElementForGraphicRebuild(lintra::Object* element)
{
    if (element == nullptr)
        return;
    if (m_PerformingGraphicUpdate)
    {
        LogRefused("Trying to add {0} for graphic rebuild while we are already inside a graphic rebuild loop. This is not supported.",
                   element);
        return;
    }
    m_GraphicRebuildQueue->Add(element);
}

void CanvasUpdateRegistry::InternalUnRegisterCanvasElementForLayoutRebuild(lintra::Object* element)
{
    if (m_PerformingLayoutUpdate)
    {
        LogRefused("Trying to remove {0} from rebuild list while we are already inside a rebuild loop. This is not supported.",
                   element);
        return;
    }
    m_LayoutRebuildQueue->Remove(element);
}

void CanvasUpdateRegistry::InternalUnRegisterCanvasElementForGraphicRebuild(lintra::Object* element)
{
    if (m_PerformingGraphicUpdate)
    {
        LogRefused("Trying to remove {0} from rebuild list while we are already inside a rebuild loop. This is not supported.",
                   element);
        return;
    }
    m_GraphicRebuildQueue->Remove(element);
}

bool CanvasUpdateRegistry::ObjectValidForUpdate(lintra::Object* element)
{
    if (element == nullptr)
        return false;
    if (auto* engineObject = lintra::As<KestoEngine::Object>(element))
        return KestoEngine::Object::op_Implicit(engineObject);
    return true;
}

void CanvasUpdateRegistry::CleanInvalidItems()
{
    const auto invalid = [](lintra::Object* element) { return element == nullptr || IsDestroyedElement(element); };
    m_LayoutRebuildQueue->RemoveAll(invalid);
    m_GraphicRebuildQueue->RemoveAll(invalid);
}

int32_t CanvasUpdateRegistry::ParentCount(Transform* child)
{
    if (child == nullptr)
        return 0;
    int32_t count = 0;
    for (Transform* parent = child->get_parent(); parent != nullptr; parent = parent->get_parent())
        ++count;
    return count;
}

int32_t CanvasUpdateRegistry::SortLayoutList(lintra::Object* x, lintra::Object* y)
{
    const int32_t countX = ParentCount(ElementTransform(x));
    const int32_t countY = ParentCount(ElementTransform(y));
    return countX < countY ? -1 : (countX > countY ? 1 : 0);
}

void CanvasUpdateRegistry::RunStage(Queue* queue, CanvasUpdate stage)
{
    for (int32_t i = 0; i < queue->get_Count(); ++i)
    {
        lintra::Object* element = queue->get_Item(i);
        if (!ObjectValidForUpdate(element))
            continue;
        try
        {
            LINTRA_INTERFACE_CALL(ICanvasElement, Rebuild, element, stage);
        }
        catch (lintra::ManagedException& thrown)
        {
            Transform* context = ElementTransform(element);
            Debug::LogException(static_cast<lintra::Exception*>(thrown.Get()), context);
        }
    }
}

void CanvasUpdateRegistry::PerformUpdate()
{
    CleanInvalidItems();

    m_PerformingLayoutUpdate = true;
    m_LayoutRebuildQueue->Sort([](lintra::Object* x, lintra::Object* y) { return SortLayoutList(x, y); });
    for (CanvasUpdate stage : {CanvasUpdate::Prelayout, CanvasUpdate::Layout, CanvasUpdate::PostLayout})
        RunStage(m_LayoutRebuildQueue, stage);
    m_LayoutRebuildQueue->Clear();
    m_PerformingLayoutUpdate = false;

    m_PerformingGraphicUpdate = true;
    for (CanvasUpdate stage : {CanvasUpdate::PreRender, CanvasUpdate::LatePreRender})
        RunStage(m_GraphicRebuildQueue, stage);
    m_GraphicRebuildQueue->Clear();
    m_PerformingGraphicUpdate = false;
}
} // namespace KestoEngine::UI
