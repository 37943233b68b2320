#include "Runtime/Foundation/Math/Gradient.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace
{
constexpr int kMaxPackedKeys = 16;

// 0 to 256 across the segment from begin to end.
int SegmentWeight(int time, int begin, int end)
{
    int divisor = end - begin;
    if (divisor == 0)
        divisor = 1;
    // Times are 16-bit, so the shifted difference needs more than 31 bits.
    const int64_t weight = ((static_cast<int64_t>(time - begin) << 16) / divisor) >> 8;
    // Keys out of order (from a damaged file) must not push the weight outside its range.
    return static_cast<int>(std::clamp<int64_t>(weight, 0, 256));
}

int LerpChannel(int from, int to, int weight)
{
    return from + (((to - from) * weight) >> 8);
}

// The segment (i, i + 1) of the first key i + 1 whose time is not below time.
int FindSegment(const uint16_t* times, int count, int time)
{
    for (int next = 1; next < count; ++next)
    {
        if (times[next] >= time)
            return next - 1;
    }
    return count - 2;
}
}

Gradient::Gradient()
{
    for (int i = 0; i < kGradientMaxKeys; ++i)
    {
        m_Keys[i] = ColorRGBA(0, 0, 0, 0);
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_Keys[0] = m_Keys[1] = ColorRGBA(255, 255, 255, 255);
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

bool Gradient::ValidateKeyCounts()
{
    bool valid = true;
    if (m_NumColorKeys > kGradientMaxKeys)
    {
        m_NumColorKeys = kGradientMaxKeys;
        valid = false;
    }
    if (m_NumAlphaKeys > kGradientMaxKeys)
    {
        m_NumAlphaKeys = kGradientMaxKeys;
        valid = false;
    }
    if (m_NumColorKeys < 2)
    {
        m_NumColorKeys = 2;
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = 65535;
        valid = false;
    }
    if (m_NumAlphaKeys < 2)
    {
        m_NumAlphaKeys = 2;
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = 65535;
        valid = false;
    }
    return valid;
}

uint32_t Gradient::EvaluatePacked(int time) const
{
    const int colorCount = std::min<int>(m_NumColorKeys, kGradientMaxKeys);
    const int alphaCount = std::min<int>(m_NumAlphaKeys, kGradientMaxKeys);

    int r = 255, g = 255, b = 255;
    if (colorCount >= 2)
    {
        const int t = std::clamp<int>(time, m_ColorTimes[0], std::max<int>(m_ColorTimes[0], m_ColorTimes[colorCount - 1]));
        const int i = FindSegment(m_ColorTimes, colorCount, t);
        const int w = SegmentWeight(t, m_ColorTimes[i], m_ColorTimes[i + 1]);
        r = LerpChannel(m_Keys[i].r, m_Keys[i + 1].r, w);
        g = LerpChannel(m_Keys[i].g, m_Keys[i + 1].g, w);
        b = LerpChannel(m_Keys[i].b, m_Keys[i + 1].b, w);
    }

    int a = 255;
    if (alphaCount >= 2)
    {
        const int t = std::clamp<int>(time, m_AlphaTimes[0], std::max<int>(m_AlphaTimes[0], m_AlphaTimes[alphaCount - 1]));
        const int i = FindSegment(m_AlphaTimes, alphaCount, t);
        const int w = SegmentWeight(t, m_AlphaTimes[i], m_AlphaTimes[i + 1]);
        a = LerpChannel(m_Keys[i].a, m_Keys[i + 1].a, w);
    }
    return static_cast<uint32_t>(r & 0xFF) | static_cast<uint32_t>(g & 0xFF) << 8 | static_cast<uint32_t>(b & 0xFF) << 16 |
           static_cast<uint32_t>(a & 0xFF) << 24;
}

void Gradient::BuildPackedTable(PackedGradient& packed) const
{
    // Counts beyond the arrays (a damaged file read without validation) are never trusted.
    const int colorCount = std::min<int>(m_NumColorKeys, kGradientMaxKeys);
    const int alphaCount = std::min<int>(m_NumAlphaKeys, kGradientMaxKeys);

    int times[kMaxPackedKeys];
    int count = 0;
    for (int i = 0; i < colorCount; ++i)
        times[count++] = m_ColorTimes[i];
    for (int i = 0; i < alphaCount; ++i)
        times[count++] = m_AlphaTimes[i];
    std::sort(times, times + count);
    count = static_cast<int>(std::unique(times, times + count) - times);
    assert(count <= kMaxPackedKeys);

    for (int i = 0; i < kMaxPackedKeys; ++i)
    {
        packed.time[i] = i < count ? times[i] : 0;
        packed.color[i] = i < count ? static_cast<int32_t>(EvaluatePacked(times[i])) : 0;
    }
    for (int i = 0; i < kMaxPackedKeys - 1; ++i)
    {
        int length = i + 1 < count ? times[i + 1] - times[i] : 0;
        if (length == 0)
            length = 1;
        packed.step[i] = i + 1 < count ? 0x1000000 / length + 1 : 0;
    }
    packed.count = count;
}

ColorRGBA Gradient::Evaluate(float time) const
{
    const float clamped = std::clamp(time, 0.0f, 1.0f);
    const int t = static_cast<int>(std::lround(clamped * 65535.0f));
    return ColorRGBA::FromPacked(EvaluatePacked(t));
}

uint32_t EvaluatePackedGradient(const PackedGradient& packed, int time)
{
    const int count = std::clamp<int>(packed.count, 0, kMaxPackedKeys);
    if (count == 0)
        return 0xFFFFFFFFu;
    if (time <= packed.time[0])
        return static_cast<uint32_t>(packed.color[0]);
    if (time >= packed.time[count - 1])
        return static_cast<uint32_t>(packed.color[count - 1]);

    int i = 0;
    while (i + 2 < count && time >= packed.time[i + 1])
        ++i;
    // step is 2^24 / length, so the product shifted by 16 runs from 0 to 256.
    const int64_t weight = std::min<int64_t>((static_cast<int64_t>(time - packed.time[i]) * packed.step[i]) >> 16, 256);
    const uint32_t from = static_cast<uint32_t>(packed.color[i]);
    const uint32_t to = static_cast<uint32_t>(packed.color[i + 1]);
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = static_cast<int>((from >> shift) & 0xFF);
        const int b = static_cast<int>((to >> shift) & 0xFF);
        result |= static_cast<uint32_t>(LerpChannel(a, b, static_cast<int>(weight)) & 0xFF) << shift;
    }
    return result;
}
