#pragma once

#include "UI/Core/VertexModifiers/BaseVertexEffect.h"

// Copies each vertex's x and y into its second texture coordinate, for shaders that need the
// position in the graphic's own space.
namespace KestoEngine::UI
{
struct PositionAsUV1 : BaseVertexEffect
{
    LINTRA_OBJECT(PositionAsUV1, BaseVertexEffect)

    void ModifyVertices(lintra::List<UIVertex>* verts) override;
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkPositionAsUV1Classes();
} // namespace KestoEngine::UI
