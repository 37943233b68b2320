#pragma once

#include "UI/Core/VertexModifiers/Shadow.h"

// Four shadow copies, one towards each diagonal of effectDistance, under the graphic.
namespace KestoEngine::UI
{
struct Outline : Shadow
{
    LINTRA_OBJECT(Outline, Shadow)

    void ModifyVertices(lintra::List<UIVertex>* verts) override;
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkOutlineClasses();
} // namespace KestoEngine::UI
