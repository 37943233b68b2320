#pragma once

#include "Runtime/Renderers/MeshIntermediateRenderer.h"

// One submesh of one tree's mesh with one of its prototype's materials. It lives in its tree
// renderer's arena from the tree's planting to the next rebuild and is handed to culling every
// frame the tree is drawn as a mesh; only its properties change. The arena is released as a whole,
// so giving it back does nothing.
class TreeMeshIntermediateRenderer final : public MeshIntermediateRenderer
{
public:
    void Destroy() override {}
    void SetLayer(int32_t layer) { m_Layer = layer; }
};
