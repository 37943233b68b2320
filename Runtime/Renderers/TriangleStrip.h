#pragma once
// Triangle strips of 16-bit indices turned into lists of separate triangles. Triangles with
// two equal indices (the joins between strip runs) are dropped; the others keep the strip's
// facing, so odd positions swap their first two indices.

#include <cstdint>
#include <vector>

// Non-degenerate triangles of the strip; a strip of fewer than three indices has none.
uint32_t CountStripTriangles(const uint16_t* strip, uint32_t indexCount);
// Writes 3 × CountStripTriangles indices.
void ConvertStripToTriangles(const uint16_t* strip, uint32_t indexCount, uint16_t* triangles);
// Appends the triangles after what the list already holds.
void AppendStripAsTriangles(const uint16_t* strip, uint32_t indexCount, std::vector<int32_t>& triangles);
