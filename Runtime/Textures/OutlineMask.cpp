#include "Runtime/Textures/OutlineMask.h"

#include <algorithm>
#include <bit>

namespace
{
// City-block distances to the nearest solid pixel by a forward and a backward sweep.
std::vector<int32_t> ComputeDistances(const std::vector<uint8_t>& solid, int width, int height)
{
    const int32_t far = width + height;
    std::vector<int32_t> distance(solid.size());
    for (size_t i = 0; i < solid.size(); ++i)
        distance[i] = solid[i] != 0 ? 0 : far;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            int32_t& d = distance[static_cast<size_t>(y) * width + x];
            if (y > 0)
                d = std::min(d, distance[static_cast<size_t>(y - 1) * width + x] + 1);
            if (x > 0)
                d = std::min(d, distance[static_cast<size_t>(y) * width + x - 1] + 1);
        }
    }
    for (int y = height - 1; y >= 0; --y)
    {
        for (int x = width - 1; x >= 0; --x)
        {
            int32_t& d = distance[static_cast<size_t>(y) * width + x];
            if (y + 1 < height)
                d = std::min(d, distance[static_cast<size_t>(y + 1) * width + x] + 1);
            if (x + 1 < width)
                d = std::min(d, distance[static_cast<size_t>(y) * width + x + 1] + 1);
        }
    }
    return distance;
}
} // namespace

void OutlineMask::Build(const uint8_t* pixels, int width, int height, int alphaTolerance, int extrusion)
{
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    const size_t bitCount = static_cast<size_t>(m_Width + 1) * (m_Height + 1);
    m_Bits.assign((bitCount + 63) / 64, 0);
    const size_t pixelCount = static_cast<size_t>(m_Width) * m_Height;
    std::vector<uint8_t> solid(pixelCount);
    for (size_t i = 0; i < pixelCount; ++i)
        solid[i] = pixels[i * 4 + 3] > alphaTolerance ? 1 : 0;
    if (extrusion != 0)
    {
        const std::vector<int32_t> distance = ComputeDistances(solid, m_Width, m_Height);
        for (size_t i = 0; i < pixelCount; ++i)
            solid[i] = distance[i] <= extrusion ? 1 : 0;
    }
    for (int y = 0; y < m_Height; ++y)
    {
        for (int x = 0; x < m_Width; ++x)
        {
            if (solid[static_cast<size_t>(y) * m_Width + x] == 0)
                continue;
            for (const int64_t index : {Index(x, y), Index(x + 1, y), Index(x, y + 1), Index(x + 1, y + 1)})
                m_Bits[static_cast<size_t>(index) / 64] |= uint64_t{1} << (index % 64);
        }
    }
}

bool OutlineMask::Get(int x, int y) const
{
    if (!Contains(x, y))
        return false;
    const int64_t index = Index(x, y);
    return ((m_Bits[static_cast<size_t>(index) / 64] >> (index % 64)) & 1) != 0;
}

void OutlineMask::Toggle(int x, int y)
{
    if (!Contains(x, y))
        return;
    const int64_t index = Index(x, y);
    m_Bits[static_cast<size_t>(index) / 64] ^= uint64_t{1} << (index % 64);
}

void OutlineMask::Clear(int x, int y)
{
    if (!Contains(x, y))
        return;
    const int64_t index = Index(x, y);
    m_Bits[static_cast<size_t>(index) / 64] &= ~(uint64_t{1} << (index % 64));
}

int64_t OutlineMask::FindFirstSet() const
{
    for (size_t word = 0; word < m_Bits.size(); ++word)
    {
        if (m_Bits[word] != 0)
            return static_cast<int64_t>(word * 64 + static_cast<size_t>(std::countr_zero(m_Bits[word])));
    }
    return -1;
}
