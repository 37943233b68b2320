#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/TextureFormat.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"

#include <cstdint>

namespace KestoEngine
{
// The base of every texture as scripts hold it: its size.
struct Texture : Object
{
    LINTRA_OBJECT(Texture, Object)
    void ctor();
    int32_t get_width();
    int32_t get_height();
};

// A 2D texture scripts make, fill from image files and encode again (the classification
// client keeps its slides as JPEG files this way).
struct Texture2D : Texture
{
    LINTRA_OBJECT(Texture2D, Texture)
    static constexpr int32_t kDefaultFormat = static_cast<int32_t>(TextureFormat::ARGB32);
    static constexpr int32_t kDefaultJPGQuality = 75;

    // ARGB32 with mipmaps, in sRGB.
    void ctor(int32_t width, int32_t height);
    void ctor(int32_t width, int32_t height, int32_t format, bool mipmap);
    void ctor(int32_t width, int32_t height, TextureFormat format, bool mipmap);
    static Texture2D* get_whiteTexture();
    // Pixel access needs a readable texture; otherwise these raise KestoException.
    void SetPixel(int32_t x, int32_t y, Color color);
    Color GetPixelBilinear(float u, float v);
    // Updates the mipmaps and stays readable.
    void Apply();
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    // From the current render target; recalculates the mipmaps.
    void ReadPixels(Rect source, int32_t destX, int32_t destY);
    void ReadPixels(Rect source, int32_t destX, int32_t destY, bool recalculateMipMaps);
    // PNG or JPEG bytes; the texture takes the image's size (false: the question-mark image).
    bool LoadImage(lintra::ArrayOf<uint8_t>* data);
    lintra::ArrayOf<uint8_t>* EncodeToPNG();
    lintra::ArrayOf<uint8_t>* EncodeToJPG(int32_t quality);
    lintra::ArrayOf<uint8_t>* EncodeToJPG();

    static void Internal_Create(Texture2D* mono, int32_t width, int32_t height, int32_t format, bool mipmap,
                                bool linear, intptr_t nativeTexture);
    static void INTERNAL_CALL_SetPixel(Texture2D* self, int32_t x, int32_t y, Color& color);
    static void INTERNAL_CALL_ReadPixels(Texture2D* self, Rect& source, int32_t destX, int32_t destY,
                                         bool recalculateMipMaps);
};

// A texture the engine renders into; its size is the one it was made with.
struct RenderTexture : Texture
{
    LINTRA_OBJECT(RenderTexture, Texture)
    void ctor();
    int32_t get_width();
    int32_t get_height();
    static int32_t Internal_GetWidth(RenderTexture* mono);
    static int32_t Internal_GetHeight(RenderTexture* mono);
};

void LinkTextureClasses();
} // namespace KestoEngine
