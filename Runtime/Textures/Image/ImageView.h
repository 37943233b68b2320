#pragma once
// A non-owning view of one image: texture format, size, row bytes and pixels. A view keeps its
// pixel pointer only for image formats and positive sizes; every pixel operation on a view
// without pixels does nothing.

#include <cstddef>
#include <cstdint>

class ImageView
{
public:
    ImageView() = default;
    ImageView(int width, int height, int rowBytes, int format, void* pixels) { Init(width, height, rowBytes, format, pixels); }

    void Init(int width, int height, int rowBytes, int format, void* pixels);
    // Like Init, for pixels whose size and layout come from outside: the view keeps no pixels
    // unless rows of at least width pixels, rowBytes apart, all lie inside the byteCount bytes.
    void InitOverBytes(int width, int height, int rowBytes, int format, void* pixels, size_t byteCount);

    // The rectangle clipped to the view; a negative origin moves to 0 without shortening it.
    ImageView GetSubImage(int x, int y, int width, int height) const;

    int GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetPixels() const { return m_Pixels; }
    bool HasPixels() const { return m_Pixels != nullptr; }

private:
    int m_Format = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    uint8_t* m_Pixels = nullptr;
};
