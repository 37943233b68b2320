#pragma once
// What both OpenGL ES devices' immediate modes share: the vertex they stream, its collection
// between ImmediateBegin and ImmediateEnd and the draw of a batch; and the quads' index pattern,
// which the 3.0 device's dynamic buffer uses too.

#include "Runtime/Gfx/GLES/GLESDispatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// An immediate colour component as a byte: below 0 gives 0, above 1 gives 255, else it is
// scaled by 255 and truncated.
inline uint8_t ImmediateColorByte(float component)
{
    if (!(component >= 0.0f))
        return 0;
    if (component > 1.0f)
        return 255;
    return static_cast<uint8_t>(component * 255.0f);
}

// One vertex of immediate mode as it is streamed to the GPU.
template <int TexCoordCount>
struct ImmediateVertexOf
{
    float position[3];
    float normal[3];
    uint32_t color; // R in the lowest byte
    float texCoords[TexCoordCount][3];
};

// What the immediate-mode calls between ImmediateBegin and ImmediateEnd do to the batch,
// whichever vertex it holds: the 2.0 device makes them on the collection it is given, its own or
// the 3.0 device's, and only the draw at the end differs between the devices.
struct ImmediateCollection
{
    int32_t type = 0; // 0 triangles, 1 triangle strip, 2 quads, 3 lines

    virtual ~ImmediateCollection() = default;
    virtual void Begin(int32_t primitiveType) = 0;
    // True when the next vertex must start a new batch.
    virtual bool IsFull() const = 0;
    virtual void Add(float x, float y, float z) = 0;
    virtual void SetNormal(float x, float y, float z) = 0;
    virtual void SetColor(float r, float g, float b, float a) = 0;
    // Units 0 to 7 only; false (nothing changed) for another.
    virtual bool SetTexCoord(int unit, float x, float y, float z) = 0;
    virtual void SetFirstTexCoords(int count, float x, float y, float z) = 0;
};

// The vertices of one batch and the values the next vertex takes.
template <class Vertex>
struct ImmediateVertices : ImmediateCollection
{
    // A batch is drawn before it grows past this many vertices (whole primitives only).
    static constexpr size_t kFlushVertexCount = 2044;

    Vertex current{};
    std::vector<Vertex> vertices;

    void Begin(int32_t primitiveType) override
    {
        type = primitiveType;
        vertices.clear();
    }
    bool IsFull() const override
    {
        const size_t primitiveSize = type == 0 ? 3 : 4;
        return vertices.size() >= kFlushVertexCount && vertices.size() % primitiveSize == 0;
    }
    void Add(float x, float y, float z) override
    {
        current.position[0] = x;
        current.position[1] = y;
        current.position[2] = z;
        vertices.push_back(current);
    }
    void SetNormal(float x, float y, float z) override
    {
        current.normal[0] = x;
        current.normal[1] = y;
        current.normal[2] = z;
    }
    void SetColor(float r, float g, float b, float a) override
    {
        current.color = static_cast<uint32_t>(ImmediateColorByte(r)) | static_cast<uint32_t>(ImmediateColorByte(g)) << 8 |
                        static_cast<uint32_t>(ImmediateColorByte(b)) << 16 | static_cast<uint32_t>(ImmediateColorByte(a)) << 24;
    }
    bool SetTexCoord(int unit, float x, float y, float z) override
    {
        if (unit < 0 || unit > 7)
            return false;
        SetCoordinate(unit, x, y, z);
        return true;
    }
    void SetFirstTexCoords(int count, float x, float y, float z) override
    {
        for (int unit = 0; unit < count; ++unit)
            SetCoordinate(unit, x, y, z);
    }

private:
    void SetCoordinate(int unit, float x, float y, float z)
    {
        current.texCoords[unit][0] = x;
        current.texCoords[unit][1] = y;
        current.texCoords[unit][2] = z;
    }
};

// The attributes a batch of `Vertex` feeds, as its program reads them: `feed(attribute, offset,
// components, normalizedBytes)` for the position (0), the normal (2), the colour's bytes (1), and
// texture unit u (of the first eight the device has) at attribute 3 + u while the device has that
// attribute, each reading the vertex's next coordinates.
template <class Vertex, class Feed>
void ForEachImmediateAttribute(int texUnits, int maxAttributes, Feed&& feed)
{
    feed(0, offsetof(Vertex, position), 3, false);
    feed(2, offsetof(Vertex, normal), 3, false);
    feed(1, offsetof(Vertex, color), 4, true);
    const int units = std::min(8, texUnits);
    size_t coordinate = 0;
    for (int unit = 0; unit < units && 3 + unit < maxAttributes; ++unit, ++coordinate)
        feed(3 + unit, offsetof(Vertex, texCoords) + sizeof(Vertex::texCoords[0]) * coordinate, 3, false);
}

// The indices of quads drawn as triangles: for the quad at vertex v, v+1, v+2, v, v+2, v+3, v.
void FillQuadTriangleIndices(uint16_t* indices, uint32_t quadCount);

// Draws a batch of `count` vertices of the primitive type from the bound attributes, quads through
// the bound index buffer; false (nothing drawn) for an unknown type. `primitives` gets the
// primitive count.
bool DrawImmediateBatch(const GLESDispatch& gl, int32_t type, uint32_t count, uint32_t& primitives);
