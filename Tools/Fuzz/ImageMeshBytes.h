#pragma once

// The bytes of one image-mesh fuzz input, shared by the driver and the data tool's seeds: the
// type, a flag byte (preserve aspect, fill centre, clockwise, has sprite, has border), the fill
// method, the fill origin (int32), then 26 raw floats (fill amount, rect, pivot, outer UV,
// inner UV, padding, border, sprite size, pixels per unit), so that NaN and the infinities
// reach the mesh as they are. Missing bytes read as zero.
#include "UI/Core/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace image_mesh_bytes
{
using MeshInput = KestoEngine::UI::Image::MeshInput;

constexpr size_t kHeaderBytes = 7;
constexpr size_t kFloatCount = 26;
constexpr size_t kInputBytes = kHeaderBytes + kFloatCount * sizeof(float);

inline float* FloatSlots(MeshInput& input, float* (&slots)[kFloatCount])
{
    float* all[kFloatCount] = {&input.fillAmount,  &input.rect.m_XMin,  &input.rect.m_YMin,  &input.rect.m_Width,
                               &input.rect.m_Height, &input.pivot.x,     &input.pivot.y,     &input.outerUV.x,
                               &input.outerUV.y,   &input.outerUV.z,    &input.outerUV.w,   &input.innerUV.x,
                               &input.innerUV.y,   &input.innerUV.z,    &input.innerUV.w,   &input.padding.x,
                               &input.padding.y,   &input.padding.z,    &input.padding.w,   &input.border.x,
                               &input.border.y,    &input.border.z,     &input.border.w,    &input.spriteSize.x,
                               &input.spriteSize.y, &input.pixelsPerUnit};
    std::memcpy(slots, all, sizeof(all));
    return slots[0];
}

inline MeshInput Decode(const uint8_t* data, size_t size)
{
    uint8_t bytes[kInputBytes] = {};
    std::memcpy(bytes, data, size < kInputBytes ? size : kInputBytes);
    MeshInput input;
    input.type = static_cast<KestoEngine::UI::Image::Type>(bytes[0] % 4);
    input.preserveAspect = (bytes[1] & 1) != 0;
    input.fillCenter = (bytes[1] & 2) != 0;
    input.fillClockwise = (bytes[1] & 4) != 0;
    input.hasSprite = (bytes[1] & 8) != 0;
    input.hasBorder = (bytes[1] & 16) != 0;
    input.fillMethod = static_cast<KestoEngine::UI::Image::FillMethod>(bytes[2] % 5);
    std::memcpy(&input.fillOrigin, bytes + 3, sizeof(int32_t));
    float* slots[kFloatCount];
    FloatSlots(input, slots);
    for (size_t i = 0; i < kFloatCount; ++i)
        std::memcpy(slots[i], bytes + kHeaderBytes + i * sizeof(float), sizeof(float));
    return input;
}

inline std::vector<uint8_t> Encode(MeshInput input)
{
    std::vector<uint8_t> bytes(kInputBytes, 0);
    bytes[0] = static_cast<uint8_t>(input.type);
    bytes[1] = static_cast<uint8_t>((input.preserveAspect ? 1 : 0) | (input.fillCenter ? 2 : 0) |
                                    (input.fillClockwise ? 4 : 0) | (input.hasSprite ? 8 : 0) | (input.hasBorder ? 16 : 0));
    bytes[2] = static_cast<uint8_t>(input.fillMethod);
    std::memcpy(bytes.data() + 3, &input.fillOrigin, sizeof(int32_t));
    float* slots[kFloatCount];
    FloatSlots(input, slots);
    for (size_t i = 0; i < kFloatCount; ++i)
        std::memcpy(bytes.data() + kHeaderBytes + i * sizeof(float), slots[i], sizeof(float));
    return bytes;
}
} // namespace image_mesh_bytes
