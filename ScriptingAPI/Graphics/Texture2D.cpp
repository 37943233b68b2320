#include "ScriptingAPI/Graphics/Texture2D.h"

#include "Kits/Lintra/LintraException.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(Texture, "KestoEngine.dll", "KestoEngine", "Texture", Object, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_width, lintra::kMethodPublic)
    LINTRA_METHOD(get_height, lintra::kMethodPublic)
LINTRA_END()

LINTRA_CLASS(Texture2D, "KestoEngine.dll", "KestoEngine", "Texture2D", Texture, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(int32_t, int32_t))
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(int32_t, int32_t, TextureFormat, bool))
    LINTRA_METHOD(get_whiteTexture, lintra::kMethodPublic)
    LINTRA_METHOD(SetPixel, lintra::kMethodPublic)
    LINTRA_METHOD(GetPixelBilinear, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Apply, void (Self::*)(), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Apply, void (Self::*)(bool, bool), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(ReadPixels, void (Self::*)(Rect, int32_t, int32_t), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(ReadPixels, void (Self::*)(Rect, int32_t, int32_t, bool), lintra::kMethodPublic)
    LINTRA_METHOD(INTERNAL_CALL_SetPixel, lintra::kMethodPrivate)
    LINTRA_METHOD(INTERNAL_CALL_ReadPixels, lintra::kMethodPrivate)
    LINTRA_METHOD(LoadImage, lintra::kMethodPublic)
    LINTRA_METHOD(EncodeToPNG, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(EncodeToJPG, lintra::ArrayOf<uint8_t>* (Self::*)(int32_t), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(EncodeToJPG, lintra::ArrayOf<uint8_t>* (Self::*)(), lintra::kMethodPublic)
LINTRA_END()

LINTRA_CLASS(RenderTexture, "KestoEngine.dll", "KestoEngine", "RenderTexture", Texture, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_width, lintra::kMethodPublic)
    LINTRA_METHOD(get_height, lintra::kMethodPublic)
    LINTRA_METHOD(Internal_GetWidth, lintra::kMethodPrivate)
    LINTRA_METHOD(Internal_GetHeight, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkTextureClasses()
{
}

void Texture::ctor()
{
    Object::ctor();
}

int32_t Texture::get_width()
{
    static int32_t (*s_Function)(Texture*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Texture::Internal_GetWidth(KestoEngine.Texture)")(this);
}

int32_t Texture::get_height()
{
    static int32_t (*s_Function)(Texture*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Texture::Internal_GetHeight(KestoEngine.Texture)")(this);
}

void Texture2D::ctor(int32_t width, int32_t height)
{
    ctor(width, height, kDefaultFormat, true);
}

void Texture2D::ctor(int32_t width, int32_t height, int32_t format, bool mipmap)
{
    Texture::ctor();
    Internal_Create(this, width, height, format, mipmap, false, 0);
}

void Texture2D::ctor(int32_t width, int32_t height, TextureFormat format, bool mipmap)
{
    ctor(width, height, static_cast<int32_t>(format), mipmap);
}

void Texture2D::Internal_Create(Texture2D* mono, int32_t width, int32_t height, int32_t format, bool mipmap,
                                bool linear, intptr_t nativeTexture)
{
    static void (*s_Function)(Texture2D*, int32_t, int32_t, int32_t, int32_t, int32_t, intptr_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Texture2D::Internal_Create(KestoEngine.Texture2D,System.Int32,System."
                                 "Int32,KestoEngine.TextureFormat,System.Boolean,System.Boolean,System.IntPtr)")(
        mono, width, height, format, mipmap ? 1 : 0, linear ? 1 : 0, nativeTexture);
}

Texture2D* Texture2D::get_whiteTexture()
{
    static Texture2D* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Texture2D::get_whiteTexture()")();
}

bool Texture2D::LoadImage(lintra::ArrayOf<uint8_t>* data)
{
    static int32_t (*s_Function)(Texture2D*, lintra::ArrayOf<uint8_t>*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Texture2D::LoadImage(System.Byte[])")(this, data) != 0;
}

lintra::ArrayOf<uint8_t>* Texture2D::EncodeToPNG()
{
    static lintra::ArrayOf<uint8_t>* (*s_Function)(Texture2D*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Texture2D::EncodeToPNG()")(this);
}

lintra::ArrayOf<uint8_t>* Texture2D::EncodeToJPG(int32_t quality)
{
    static lintra::ArrayOf<uint8_t>* (*s_Function)(Texture2D*, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Texture2D::EncodeToJPG(System.Int32)")(this, quality);
}

lintra::ArrayOf<uint8_t>* Texture2D::EncodeToJPG()
{
    return EncodeToJPG(kDefaultJPGQuality);
}

void Texture2D::SetPixel(int32_t x, int32_t y, Color color)
{
    INTERNAL_CALL_SetPixel(this, x, y, color);
}

void Texture2D::INTERNAL_CALL_SetPixel(Texture2D* self, int32_t x, int32_t y, Color& color)
{
    static void (*s_Function)(Texture2D*, int32_t, int32_t, Color*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Texture2D::INTERNAL_CALL_SetPixel(KestoEngine.Texture2D,System.Int32,"
                                 "System.Int32,KestoEngine.Color&)")(self, x, y, &color);
}

Color Texture2D::GetPixelBilinear(float u, float v)
{
    static Color (*s_Function)(Texture2D*, float, float) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Texture2D::GetPixelBilinear(System.Single,System.Single)")(this, u,
                                                                                                                v);
}

void Texture2D::Apply()
{
    Apply(true, false);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    static void (*s_Function)(Texture2D*, int32_t, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Texture2D::Apply(System.Boolean,System.Boolean)")(
        this, updateMipmaps ? 1 : 0, makeNoLongerReadable ? 1 : 0);
}

void Texture2D::ReadPixels(Rect source, int32_t destX, int32_t destY)
{
    ReadPixels(source, destX, destY, true);
}

void Texture2D::ReadPixels(Rect source, int32_t destX, int32_t destY, bool recalculateMipMaps)
{
    INTERNAL_CALL_ReadPixels(this, source, destX, destY, recalculateMipMaps);
}

void Texture2D::INTERNAL_CALL_ReadPixels(Texture2D* self, Rect& source, int32_t destX, int32_t destY,
                                         bool recalculateMipMaps)
{
    static void (*s_Function)(Texture2D*, Rect*, int32_t, int32_t, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Texture2D::INTERNAL_CALL_ReadPixels(KestoEngine.Texture2D,KestoEngine."
                                 "Rect&,System.Int32,System.Int32,System.Boolean)")(self, &source, destX, destY,
                                                                                    recalculateMipMaps ? 1 : 0);
}

void RenderTexture::ctor()
{
    Texture::ctor();
}

int32_t RenderTexture::get_width()
{
    return Internal_GetWidth(this);
}

int32_t RenderTexture::get_height()
{
    return Internal_GetHeight(this);
}

int32_t RenderTexture::Internal_GetWidth(RenderTexture* mono)
{
    static int32_t (*s_Function)(RenderTexture*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.RenderTexture::Internal_GetWidth(KestoEngine.RenderTexture)")(mono);
}

int32_t RenderTexture::Internal_GetHeight(RenderTexture* mono)
{
    static int32_t (*s_Function)(RenderTexture*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.RenderTexture::Internal_GetHeight(KestoEngine.RenderTexture)")(
        mono);
}
} // namespace KestoEngine
