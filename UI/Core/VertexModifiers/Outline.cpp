#include "UI/Core/VertexModifiers/Outline.h"

#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// clang-format off
LINTRA_CLASS(Outline, kUIAssembly, "KestoEngine.UI", "Outline", Shadow, lintra::kClassPublic)
    LINTRA_VIRTUAL(ModifyVertices, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkOutlineClasses()
{
}

void Outline::ModifyVertices(lintra::List<UIVertex>* verts)
{
    if (!IsActive())
        return;
    const Vector2 d = get_effectDistance();
    const Color32 color(get_effectColor());
    // Each pass turns the unchanged copies the previous one appended into its own offset.
    const int32_t first = verts->get_Count();
    ApplyShadow(verts, color, 0, first, d.x, d.y);
    const int32_t second = verts->get_Count();
    ApplyShadow(verts, color, first, second, d.x, -d.y);
    const int32_t third = verts->get_Count();
    ApplyShadow(verts, color, second, third, -d.x, d.y);
    ApplyShadow(verts, color, third, verts->get_Count(), -d.x, -d.y);
}
} // namespace KestoEngine::UI
