#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/Object.h"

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
    static constexpr int32_t kDefaultFormat = 5; // ARGB32
    static constexpr int32_t kDefaultJPGQuality = 75;

    void ctor(int32_t width, int32_t height);
    void ctor(int32_t width, int32_t height, int32_t format, bool mipmap);
    static Texture2D* get_whiteTexture();
    // PNG or JPEG bytes; the texture takes the image's size (false: the question-mark image).
    bool LoadImage(lintra::ArrayOf<uint8_t>* data);
    lintra::ArrayOf<uint8_t>* EncodeToPNG();
    lintra::ArrayOf<uint8_t>* EncodeToJPG(int32_t quality);
    lintra::ArrayOf<uint8_t>* EncodeToJPG();

    static void Internal_Create(Texture2D* mono, int32_t width, int32_t height, int32_t format, bool mipmap,
                                bool linear, intptr_t nativeTexture);
};

void LinkTextureClasses();
} // namespace KestoEngine
