#include "Runtime/Textures/Image/ImageBuffer.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/TextureFormat.h"

#include <utility>

namespace
{
constexpr int kBlockAlignment = 16;
// Spare bytes after the last row, so that routines reading a whole word at the end stay inside.
constexpr size_t kSpareBytes = 16;

uint8_t* AllocatePixels(int width, int height, int format)
{
    if (width < 1 || height < 1 || !IsImageFormat(format))
        return nullptr;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(GetBytesPerPixel(format)) * static_cast<size_t>(height) + kSpareBytes;
    return static_cast<uint8_t*>(MemoryAllocate(bytes, kBlockAlignment, kMemNewDelete, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__));
}
} // namespace

ImageBuffer::ImageBuffer(int width, int height, int format)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(::GetRowBytes(width, format)),
      m_Pixels(AllocatePixels(width, height, format))
{
}

ImageBuffer::~ImageBuffer()
{
    Free();
}

ImageBuffer::ImageBuffer(ImageBuffer&& other) noexcept
    : m_Format(other.m_Format), m_Width(other.m_Width), m_Height(other.m_Height), m_RowBytes(other.m_RowBytes),
      m_Pixels(std::exchange(other.m_Pixels, nullptr))
{
}

ImageBuffer& ImageBuffer::operator=(ImageBuffer&& other) noexcept
{
    if (this != &other)
    {
        Free();
        m_Format = other.m_Format;
        m_Width = other.m_Width;
        m_Height = other.m_Height;
        m_RowBytes = other.m_RowBytes;
        m_Pixels = std::exchange(other.m_Pixels, nullptr);
    }
    return *this;
}

void ImageBuffer::Free()
{
    if (m_Pixels != nullptr)
        MemoryFree(m_Pixels, kMemNewDelete);
    m_Pixels = nullptr;
}

void ImageBuffer::Reallocate(int width, int height, int format, bool exact)
{
    const size_t oldCapacity = m_Pixels == nullptr ? 0
                                                   : static_cast<size_t>(m_RowBytes) * static_cast<size_t>(m_Height) +
                                                         static_cast<size_t>(GetBytesPerPixel(m_Format));
    const bool usable = width >= 1 && height >= 1 && IsImageFormat(format);
    const size_t newNeed = usable ? static_cast<size_t>(::GetRowBytes(width, format)) * static_cast<size_t>(height) +
                                        static_cast<size_t>(GetBytesPerPixel(format))
                                  : 0;
    m_Width = width;
    m_Height = height;
    m_Format = format;
    m_RowBytes = ::GetRowBytes(width, format);
    if (m_Pixels != nullptr && usable && ((!exact && oldCapacity >= newNeed) || (exact && oldCapacity == newNeed)))
        return;
    Free();
    m_Pixels = AllocatePixels(width, height, format);
}

void ImageBuffer::ConvertFrom(const ImageView& source, int width, int height, int format, int mode)
{
    ImageBuffer converted(width, height, format);
    BlitImage(converted.GetView(), source, mode);
    *this = std::move(converted);
}

void ImageBuffer::ConvertIfDifferent(int width, int height, int format, int mode)
{
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    ConvertFrom(GetView(), width, height, format, mode);
}
