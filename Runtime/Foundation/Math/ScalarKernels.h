#pragma once
// Plain one-float-at-a-time versions of the vertex, sprite and skinning kernels, with
// the same tables and contracts. They are the reference the four-wide kernels are
// checked and measured against.

#include "Runtime/Foundation/Math/SkinningKernels.h"
#include "Runtime/Foundation/Math/VertexKernels.h"

extern const TransformVerticesStridedFunction TransformVerticesStridedScalar[18];
extern const TransformSpriteVerticesFunction TransformSpriteVerticesScalar[3];
extern const SkinVerticesFunction SkinVerticesScalar[3][3];
