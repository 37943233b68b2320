#pragma once

#include "Runtime/UI/CanvasBatchTypes.h"

#include <cstddef>
#include <cstdint>

// The pieces of batching that work on plain entries, for the canvas and its tests.

// The entries' rectangle in root-canvas space: the bounds' eight corners through the matrix;
// a zero rectangle for empty bounds.
CanvasRect CanvasRectOfBounds(const MinMaxAABB& bounds, const Matrix4x4f& matrix);

// Gives every drawable entry a depth from its overlaps with earlier ones (an element of the
// same material and texture may share the depth of one it overlaps; any other goes above it),
// writes the drawable entries' keys in drawing order and returns their number. Depths of
// entries that are not drawable are -1. Both outputs hold `count` elements.
size_t ComputeCanvasEntryOrder(const CanvasElementEntry* entries, size_t count, CanvasSortKey* keys, int32_t* depths);

// Whether the last generation kept its scratch arrays on the stack.
bool WasLastCanvasScratchOnStack();

// How often canvases rebuilt their order, generated their meshes and, generating, worked out
// the depths and drawing order since the start (for the benchmark and tests that show an
// unchanged frame does none of it and a new colour only the generation).
struct CanvasBatchingCounters
{
    uint64_t orderRebuilds = 0;
    uint64_t generations = 0;
    uint64_t drawOrders = 0;
};
const CanvasBatchingCounters& GetCanvasBatchingCounters();
