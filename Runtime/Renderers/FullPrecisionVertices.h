#pragma once

#include "Runtime/Gfx/VertexData.h"

// The vertices in Float format whatever formats they are stored in: the data itself when it
// already is, otherwise a converted copy in scratch. Readers that need plain floats (geometry
// queries, compression) go through it.
const VertexData& FullPrecisionVertices(const VertexData& source, VertexData& scratch);
