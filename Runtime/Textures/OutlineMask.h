#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The corner lattice of a region of W × H pixels: (W + 1) × (H + 1) bits, bit (x, y) at index
// x + y × (W + 1), set when it is a corner of a solid pixel. Outlines are traced on it.
class OutlineMask
{
public:
    // Pixels are RGBA32 (alpha in the fourth byte), row 0 first. A pixel is solid when its alpha
    // is above the tolerance; with an extrusion, every pixel within that city-block distance of a
    // solid one is solid too.
    void Build(const uint8_t* pixels, int width, int height, int alphaTolerance, int extrusion);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // Points outside the lattice count as clear.
    bool Get(int x, int y) const;
    void Toggle(int x, int y);
    void Clear(int x, int y);
    // The index of the first set bit, or -1.
    int64_t FindFirstSet() const;
    int64_t Index(int x, int y) const { return x + static_cast<int64_t>(y) * (m_Width + 1); }
    int IndexX(int64_t index) const { return static_cast<int>(index % (m_Width + 1)); }
    int IndexY(int64_t index) const { return static_cast<int>(index / (m_Width + 1)); }

private:
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x <= m_Width && y <= m_Height; }

    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint64_t> m_Bits;
};
