#include "UI/Core/GraphicRegistry.h"

#include "ScriptingAPI/Canvas/Canvas.h"
#include "UI/Core/Graphic.h"

namespace KestoEngine::UI
{
GraphicRegistry* GraphicRegistry::s_Instance = nullptr;
GraphicRegistry::GraphicSet* GraphicRegistry::s_EmptyList = nullptr;

// clang-format off
LINTRA_CLASS(GraphicRegistry, kUIAssembly, "KestoEngine.UI", "GraphicRegistry", lintra::Object, lintra::kClassPublic)
    LINTRA_STATIC_FIELD(s_Instance, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_EmptyList, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Graphics, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_instance, lintra::kMethodPublic)
    LINTRA_METHOD(RegisterGraphicForCanvas, lintra::kMethodPublic)
    LINTRA_METHOD(UnregisterGraphicForCanvas, lintra::kMethodPublic)
    LINTRA_METHOD(GetGraphicsForCanvas, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkGraphicRegistryClasses()
{
}

void GraphicRegistry::ctor()
{
    m_Graphics = CanvasMap::New();
}

GraphicRegistry* GraphicRegistry::get_instance()
{
    if (s_Instance == nullptr)
    {
        auto* made = lintra::New<GraphicRegistry>(&lintra::ClassStorage<GraphicRegistry>());
        made->ctor();
        s_Instance = made;
    }
    return s_Instance;
}

void GraphicRegistry::RegisterGraphicForCanvas(Canvas* c, Graphic* graphic)
{
    if (!KestoEngine::Object::op_Implicit(c))
        return;
    CanvasMap* graphics = get_instance()->m_Graphics;
    GraphicSet* set = nullptr;
    if (!graphics->TryGetValue(c, set))
    {
        set = GraphicSet::New();
        graphics->set_Item(c, set);
    }
    set->Add(graphic);
}

void GraphicRegistry::UnregisterGraphicForCanvas(Canvas* c, Graphic* graphic)
{
    if (!KestoEngine::Object::op_Implicit(c))
        return;
    GraphicSet* set = nullptr;
    if (get_instance()->m_Graphics->TryGetValue(c, set))
        set->Remove(graphic);
}

GraphicRegistry::GraphicSet* GraphicRegistry::GetGraphicsForCanvas(Canvas* canvas)
{
    GraphicSet* set = nullptr;
    if (canvas != nullptr && get_instance()->m_Graphics->TryGetValue(canvas, set))
        return set;
    if (s_EmptyList == nullptr)
        s_EmptyList = GraphicSet::New();
    return s_EmptyList;
}
} // namespace KestoEngine::UI
