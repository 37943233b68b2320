#include "UI/Core/VertexModifiers/PositionAsUV1.h"

#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// clang-format off
LINTRA_CLASS(PositionAsUV1, kUIAssembly, "KestoEngine.UI", "PositionAsUV1", BaseVertexEffect, lintra::kClassPublic)
    LINTRA_VIRTUAL(ModifyVertices, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkPositionAsUV1Classes()
{
}

void PositionAsUV1::ModifyVertices(lintra::List<UIVertex>* verts)
{
    if (!IsActive())
        return;
    for (int32_t i = 0; i < verts->get_Count(); ++i)
    {
        UIVertex vertex = verts->get_Item(i);
        vertex.uv1 = Vector2(vertex.position.x, vertex.position.y);
        verts->set_Item(i, vertex);
    }
}
} // namespace KestoEngine::UI
