#pragma once
// CPU transformation of whole vertex streams: dynamic batching (strided sources) and
// sprite batching. Destinations are densely packed and written exactly to their last
// byte; no pointer needs any alignment. None of these allocates, locks or reports.

#include <cstddef>
#include <cstdint>

class Matrix4x4f;

// Per vertex, reads the position (and the normal after it) at the source, 4 tangent
// floats at the tangent source, and k words at the word source; all three advance by
// stride bytes. Writes position, normal, the k words, then the tangent (w copied).
using TransformVerticesStridedFunction = void (*)(const void* sourceStart, const void* sourceEnd, const void* wordSource,
                                                 const Matrix4x4f& matrix, void* destination, size_t stride, const void* tangentSource);

inline constexpr int kMaxCopiedVertexWords = 5;

// Entry 6 * channel set + k; channel set 0 position, 1 position and normal,
// 2 position, normal and tangent; k the number of words copied unchanged (0 to 5).
extern const TransformVerticesStridedFunction TransformVerticesStrided[18];

// Null for a channel set or word count out of range.
TransformVerticesStridedFunction GetTransformVerticesStrided(int channelSet, int wordCount);

// Bytes of one destination record of the strided kernels.
constexpr size_t TransformVerticesRecordSize(int channelSet, int wordCount)
{
    return (channelSet == 0 ? 12u : channelSet == 1 ? 24u : 40u) + 4u * static_cast<size_t>(wordCount);
}

// Source records are position and texture coordinate (20 bytes). The destination holds
// the transformed position, optionally the normal -column2 and tangent (column0, -1)
// of the matrix, the colour word and the texture coordinate.
using TransformSpriteVerticesFunction = void (*)(const void* sourceStart, const void* sourceEnd, const Matrix4x4f& matrix,
                                                void* destination, uint32_t color);

enum class SpriteVertexFormat
{
    Plain = 0,         // 24-byte records
    Normal = 1,        // 36-byte records
    NormalTangent = 2, // 52-byte records
};

extern const TransformSpriteVerticesFunction TransformSpriteVerticesKernels[3];

// The tangent kernel only when both flags are set.
TransformSpriteVerticesFunction SelectTransformSpriteVertices(bool normal, bool tangent);

constexpr size_t SpriteVertexRecordSize(SpriteVertexFormat format)
{
    return format == SpriteVertexFormat::Plain ? 24u : format == SpriteVertexFormat::Normal ? 36u : 52u;
}
