#pragma once
// An image that owns its pixels: one 16-byte aligned block of row bytes × height + 16 spare
// bytes under the NewDelete label, freed when the buffer ends. Buffers of formats without
// pixels or of sizes below 1 hold no block.

#include "Runtime/Textures/Image/ImageView.h"

class ImageBuffer
{
public:
    ImageBuffer() = default;
    ImageBuffer(int width, int height, int format);
    ~ImageBuffer();
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;
    ImageBuffer(ImageBuffer&& other) noexcept;
    ImageBuffer& operator=(ImageBuffer&& other) noexcept;

    // New size and format; the block is kept when it is large enough (exactly as large when
    // exact is set). The pixels are not preserved.
    void Reallocate(int width, int height, int format, bool exact);
    // Takes a converted or scaled copy of the source, which may be this buffer itself.
    void ConvertFrom(const ImageView& source, int width, int height, int format, int mode);
    void ConvertIfDifferent(int width, int height, int format, int mode);

    ImageView GetView() const { return ImageView(m_Width, m_Height, m_RowBytes, m_Format, m_Pixels); }
    int GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetPixels() const { return m_Pixels; }

private:
    void Free();

    int m_Format = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    uint8_t* m_Pixels = nullptr;
};
