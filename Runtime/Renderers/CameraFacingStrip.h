#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>

// The geometry line and trail renderers build at every draw: a triangle strip that faces the
// camera, two vertices per point, in camera space.

// Each channel clamped to 0..1, times 255, rounded.
ColorRGBA ToColorRGBA(const ColorRGBAf& color);

// One strip vertex: position, colour, texture coordinate (channels Vertex, Color, TexCoord0).
struct StripVertex
{
    Vector3f position;
    ColorRGBA color;
    Vector2f uv;
};
static_assert(sizeof(StripVertex) == 24, "strip vertices are streamed as 24-byte vertices");

// The channel mask of strip vertices: Vertex, Color and TexCoord0.
inline constexpr uint32_t kStripChannelMask = 13;

// A box grown point by point; starts empty (minimum above maximum).
struct StripBounds
{
    Vector3f min{1e30f, 1e30f, 1e30f};
    Vector3f max{-1e30f, -1e30f, -1e30f};

    void Grow(const Vector3f& point);
    bool IsEmpty() const { return min.x > max.x; }
};

// A trail's colours: five keys evenly spaced at 0, 0.25, 0.5, 0.75 and 1.
class TrailGradient
{
public:
    static constexpr int kKeyCount = 5;
    static constexpr uint32_t kFixedOne = 1u << 16;
    // The position of the last key in 16.16 fixed point, less one.
    static constexpr uint32_t kLastPosition = 4 * kFixedOne - 1;

    // w is a 16.16 fixed-point position over the keys (0 to 4): key index w >> 16, fraction
    // (w >> 8) & 255; each channel moves from its key toward the next by fraction / 256,
    // rounded down.
    ColorRGBA Evaluate(uint32_t w) const;

    ColorRGBA keys[kKeyCount];

    static const char* GetTypeString() { return "Gradient"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static constexpr const char* kNames[kKeyCount] = {"m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]",
                                                          "m_Color[4]"};
        for (int i = 0; i < kKeyCount; ++i)
            transfer.Transfer(keys[i], kNames[i]);
    }
};

// Widths and colours of a strip, and where one build writes: the vertex room, the bounds it
// grows and, for trails, the gradient that replaces the two colours.
struct LineParameters
{
    StripVertex* outVertices = nullptr;
    StripBounds* bounds = nullptr;
    const TrailGradient* gradient = nullptr;
    ColorRGBA startColor;
    ColorRGBA endColor;
    Matrix4x4f cameraMatrix; // world to camera
    float startWidth = 1.0f;
    float endWidth = 1.0f;

    static const char* GetTypeString() { return "LineParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        constexpr uint32_t kNotAnimated = 0x800;
        transfer.Transfer(startWidth, "startWidth", kNotAnimated);
        transfer.Transfer(endWidth, "endWidth", kNotAnimated);
        transfer.Transfer(startColor, "m_StartColor", kNotAnimated);
        transfer.Transfer(endColor, "m_EndColor", kNotAnimated);
    }
};

// Writes 2 x count vertices for the world points into parameters.outVertices and grows
// parameters.bounds by the points (not by the width). Needs count >= 2.
void BuildCameraFacingStrip(LineParameters& parameters, const Vector3f* points, int count);

// Points copied for one build: on the stack up to StackPoints, else in a temporary 16-byte
// aligned block.
template <size_t StackPoints>
class StripPointBuffer
{
public:
    explicit StripPointBuffer(size_t count);
    ~StripPointBuffer();
    StripPointBuffer(const StripPointBuffer&) = delete;
    StripPointBuffer& operator=(const StripPointBuffer&) = delete;

    Vector3f* Get() { return m_Points; }
    bool IsOnStack() const { return m_Points == m_Stack; }

private:
    Vector3f m_Stack[StackPoints];
    Vector3f* m_Points;
};

void* AllocateStripPoints(size_t count);
void FreeStripPoints(void* points);

template <size_t StackPoints>
StripPointBuffer<StackPoints>::StripPointBuffer(size_t count)
    : m_Points(count <= StackPoints ? m_Stack : static_cast<Vector3f*>(AllocateStripPoints(count)))
{
}

template <size_t StackPoints>
StripPointBuffer<StackPoints>::~StripPointBuffer()
{
    if (m_Points != m_Stack)
        FreeStripPoints(m_Points);
}

class Camera;
class ShaderChannelMap;
struct CustomPropertyBlock;

// Reserves room for 2 x count strip vertices in the device's dynamic buffer, builds the strip
// there with the camera's world-to-camera matrix, and draws it with the device's world matrix
// set to the camera-to-world matrix (so camera-space vertices land back in the world). False
// when nothing was drawn (no device, or no room).
bool DrawCameraFacingStrip(LineParameters& parameters, const Vector3f* points, int count, const Camera& camera,
                           const CustomPropertyBlock* properties, const ShaderChannelMap& channels);
