#include "Runtime/Textures/Image/ImageView.h"

#include "Runtime/Textures/Image/TextureFormat.h"

#include <algorithm>

void ImageView::Init(int width, int height, int rowBytes, int format, void* pixels)
{
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = rowBytes;
    const bool usable = pixels != nullptr && width > 0 && height > 0 && IsImageFormat(format);
    m_Pixels = usable ? static_cast<uint8_t*>(pixels) : nullptr;
}

void ImageView::InitOverBytes(int width, int height, int rowBytes, int format, void* pixels, size_t byteCount)
{
    Init(width, height, rowBytes, format, pixels);
    if (m_Pixels == nullptr)
        return;
    const uint64_t pixelBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(GetBytesPerPixel(format));
    const bool rowsFit = rowBytes >= 0 && static_cast<uint64_t>(rowBytes) >= pixelBytes;
    // The last row needs only its pixels, not a whole stride.
    const unsigned __int128 needed =
        static_cast<unsigned __int128>(rowsFit ? static_cast<uint64_t>(rowBytes) : 0) * static_cast<uint64_t>(height - 1) +
        pixelBytes;
    if (!rowsFit || needed > byteCount)
        m_Pixels = nullptr;
}

ImageView ImageView::GetSubImage(int x, int y, int width, int height) const
{
    ImageView part;
    part.m_Format = m_Format;
    if (m_Pixels == nullptr)
        return part;
    const int x0 = x < 0 ? 0 : std::min(x, m_Width);
    const int y0 = y < 0 ? 0 : std::min(y, m_Height);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(x0) + width, m_Width);
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y0) + height, m_Height);
    part.m_Width = static_cast<int>(std::max<int64_t>(right - x0, 0));
    part.m_Height = static_cast<int>(std::max<int64_t>(bottom - y0, 0));
    part.m_RowBytes = m_RowBytes;
    if (part.m_Width >= 1 && part.m_Height >= 1 && IsImageFormat(m_Format))
        part.m_Pixels = m_Pixels + static_cast<ptrdiff_t>(m_RowBytes) * y0 + static_cast<ptrdiff_t>(x0) * GetBytesPerPixel(m_Format);
    return part;
}
