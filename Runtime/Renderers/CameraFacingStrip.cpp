#include "Runtime/Renderers/CameraFacingStrip.h"

#include <algorithm>
#include <cmath>

ColorRGBA ToColorRGBA(const ColorRGBAf& color)
{
    // A NaN channel (a damaged colour from a file) is taken as 0: clamped it would stay NaN, and
    // NaN has no byte.
    const auto byte = [](float channel) {
        const float clamped = channel > 0.0f ? std::min(channel, 1.0f) : 0.0f;
        return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
    };
    return ColorRGBA(byte(color.r), byte(color.g), byte(color.b), byte(color.a));
}

void StripBounds::Grow(const Vector3f& point)
{
    min = Vector3f(std::min(min.x, point.x), std::min(min.y, point.y), std::min(min.z, point.z));
    max = Vector3f(std::max(max.x, point.x), std::max(max.y, point.y), std::max(max.z, point.z));
}

ColorRGBA TrailGradient::Evaluate(uint32_t w) const
{
    const uint32_t key = std::min<uint32_t>(w >> 16, kKeyCount - 2);
    const int32_t fraction = static_cast<int32_t>((w >> 8) & 255);
    const ColorRGBA& from = keys[key];
    const ColorRGBA& to = keys[key + 1];
    // The arithmetic shift of a negative step rounds down, as the packed form does.
    const auto channel = [fraction](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(a + (((static_cast<int32_t>(b) - a) * fraction) >> 8));
    };
    return ColorRGBA(channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a));
}

namespace
{
uint8_t LerpChannel(uint8_t start, uint8_t end, float t)
{
    const float value = (1.0f - t) * (static_cast<float>(start) / 255.0f) + t * (static_cast<float>(end) / 255.0f);
    return ToColorRGBA(ColorRGBAf(value, 0.0f, 0.0f, 0.0f)).r;
}
} // namespace

void BuildCameraFacingStrip(LineParameters& parameters, const Vector3f* points, int count)
{
    if (count < 2 || parameters.outVertices == nullptr)
        return;
    StripVertex* out = parameters.outVertices;
    const Matrix4x4f& camera = parameters.cameraMatrix;
    const float last = static_cast<float>(count - 1);
    Vector3f current = camera.MultiplyPoint3(points[0]);
    Vector3f direction(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < count; ++i)
    {
        Vector3f next = current;
        // The last point keeps the direction of the segment before it.
        if (i + 1 < count)
        {
            next = camera.MultiplyPoint3(points[i + 1]);
            direction = current - next;
        }
        Vector2f side(current.y * direction.z - current.z * direction.y,
                      current.z * direction.x - current.x * direction.z);
        const float length = std::sqrt(side.x * side.x + side.y * side.y);
        if (length > 0.0f)
            side = Vector2f(side.x / length, side.y / length);

        const float t = static_cast<float>(i) / last;
        const float halfWidth = ((1.0f - t) * parameters.startWidth + t * parameters.endWidth) * 0.5f;
        ColorRGBA color;
        if (parameters.gradient != nullptr)
            color = parameters.gradient->Evaluate(static_cast<uint32_t>(t * static_cast<float>(TrailGradient::kLastPosition)));
        else
            color = ColorRGBA(LerpChannel(parameters.startColor.r, parameters.endColor.r, t),
                              LerpChannel(parameters.startColor.g, parameters.endColor.g, t),
                              LerpChannel(parameters.startColor.b, parameters.endColor.b, t),
                              LerpChannel(parameters.startColor.a, parameters.endColor.a, t));

        out[0].position = Vector3f(current.x - halfWidth * side.x, current.y - halfWidth * side.y, current.z);
        out[0].color = color;
        out[0].uv = Vector2f(t, 1.0f);
        out[1].position = Vector3f(current.x + halfWidth * side.x, current.y + halfWidth * side.y, current.z);
        out[1].color = color;
        out[1].uv = Vector2f(t, 0.0f);
        out += 2;
        if (parameters.bounds != nullptr)
            parameters.bounds->Grow(points[i]);
        current = next;
    }
    if (parameters.bounds != nullptr)
        parameters.bounds->Grow(points[count - 1]);
}
