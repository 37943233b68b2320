#include "Runtime/Bindings/TextureBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/ScreenReadPermission.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Color.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kCompressRequest = 2;

Texture2D* ReadableTextureOrRaise(ScriptingObject self)
{
    Texture2D* texture = ScriptingObjectToTexture2DOrThrow(self);
    if (!texture->IsReadable())
        RaiseKestoException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                            "can make the texture readable in the Texture Import Settings.",
                            texture->GetName().c_str());
    return texture;
}

lintra::ArrayOf<uint8_t>* EncodedBytes(const DynamicArray<uint8_t>& encoded)
{
    auto* bytes = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(encoded.size()));
    if (!encoded.empty())
        std::memcpy(bytes->Elements(), encoded.data(), encoded.size());
    return bytes;
}

int32_t Texture_Internal_GetWidth(ScriptingObject self)
{
    return ScriptingObjectToTextureOrThrow(self)->GetDataWidth();
}

int32_t Texture_Internal_GetHeight(ScriptingObject self)
{
    return ScriptingObjectToTextureOrThrow(self)->GetDataHeight();
}

void Texture2D_Internal_Create(ScriptingObject self, int32_t width, int32_t height, int32_t format, int32_t mipmap,
                               int32_t linear, intptr_t nativeTexture)
{
    CheckNotNullOrRaise(self);
    Texture2D* texture = ConstructEngineObject<Texture2D>(kMemBaseObject, ObjectCreationMode::Default);
    if (texture == nullptr)
        RaiseKestoException("Failed to create texture because of invalid parameters.");
    AssignNewInstanceID(texture);
    texture->Reset();
    if (!texture->InitTexture(width, height, format, mipmap != 0 ? Texture2D::kMipMapFlag : 0, 1,
                              static_cast<uint64_t>(nativeTexture)))
    {
        DeleteObject(texture);
        RaiseKestoException("Failed to create texture because of invalid parameters.");
    }
    texture->SetColorSpaceNoApply(linear != 0 ? 0 : 1);
    ConnectScriptingWrapper(self, texture);
    texture->Awaken(AwakeMode::CreatedFromCode);
}

int32_t RenderTexture_Internal_GetWidth(ScriptingObject self)
{
    return ScriptingObjectToRenderTextureOrThrow(self)->GetWidth();
}

int32_t RenderTexture_Internal_GetHeight(ScriptingObject self)
{
    return ScriptingObjectToRenderTextureOrThrow(self)->GetHeight();
}

void Texture2D_INTERNAL_CALL_SetPixel(ScriptingObject self, int32_t x, int32_t y, const ColorRGBAf* color)
{
    ReadableTextureOrRaise(self)->SetPixel(0, x, y, *color);
}

KestoEngine::Color Texture2D_GetPixelBilinear(ScriptingObject self, float u, float v)
{
    const ColorRGBAf sample = ReadableTextureOrRaise(self)->GetPixelBilinear(0, u, v);
    return KestoEngine::Color(sample.r, sample.g, sample.b, sample.a);
}

void Texture2D_Apply(ScriptingObject self, int32_t updateMipmaps, int32_t makeNoLongerReadable)
{
    ReadableTextureOrRaise(self)->Apply(updateMipmaps != 0, makeNoLongerReadable != 0);
}

void Texture2D_INTERNAL_CALL_ReadPixels(ScriptingObject self, const Rectf* source, int32_t destX, int32_t destY,
                                        int32_t recalculateMipMaps)
{
    Texture2D* texture = ReadableTextureOrRaise(self);
    if (!IsScreenReadAllowed())
        RaiseSecurityException("Reading from the screen is not allowed when you have used a downloaded texture "
                               "without proper crossdomain.xml authorization");
    GfxDevice* device = GetCurrentGfxDevice();
    const bool flip = device != nullptr && device->GetInvertProjectionMatrix();
    texture->ReadPixels(0, source->x, source->y, source->width, source->height, destX, destY, flip,
                        recalculateMipMaps != 0);
}

ScriptingObject Texture2D_get_whiteTexture()
{
    Texture2D* white = Texture2D::GetWhiteTexture();
    return white != nullptr ? CreateOrGetScriptingWrapper(white) : nullptr;
}

int32_t Texture2D_LoadImage(ScriptingObject self, lintra::ArrayOf<uint8_t>* data)
{
    Texture2D* texture = ScriptingObjectToTexture2DOrThrow(self);
    const int format = texture->GetTextureFormat();
    const int compress =
        format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5 ? kCompressRequest : 0;
    const uint8_t* bytes = data != nullptr ? data->Elements() : nullptr;
    const size_t length = data != nullptr ? static_cast<size_t>(data->Length()) : 0;
    return texture->LoadImage(bytes, length, compress, false) ? 1 : 0;
}

lintra::ArrayOf<uint8_t>* Texture2D_EncodeToPNG(ScriptingObject self)
{
    Texture2D* texture = ReadableTextureOrRaise(self);
    DynamicArray<uint8_t> encoded(kMemDynamicArray);
    if (!texture->EncodeToPNG(encoded))
        return nullptr;
    return EncodedBytes(encoded);
}

lintra::ArrayOf<uint8_t>* Texture2D_EncodeToJPG(ScriptingObject self, int32_t quality)
{
    Texture2D* texture = ReadableTextureOrRaise(self);
    DynamicArray<uint8_t> encoded(kMemDynamicArray);
    if (!texture->EncodeToJPG(encoded, std::clamp(quality, 0, 100)))
        return nullptr;
    return EncodedBytes(encoded);
}
} // namespace

void RegisterTextureBindings()
{
    RegisterInternalCall("KestoEngine.Texture::Internal_GetWidth", &Texture_Internal_GetWidth);
    RegisterInternalCall("KestoEngine.Texture::Internal_GetHeight", &Texture_Internal_GetHeight);
    RegisterInternalCall("KestoEngine.Texture2D::Internal_Create", &Texture2D_Internal_Create);
    RegisterInternalCall("KestoEngine.RenderTexture::Internal_GetWidth", &RenderTexture_Internal_GetWidth);
    RegisterInternalCall("KestoEngine.RenderTexture::Internal_GetHeight", &RenderTexture_Internal_GetHeight);
    RegisterInternalCall("KestoEngine.Texture2D::get_whiteTexture", &Texture2D_get_whiteTexture);
    RegisterInternalCall("KestoEngine.Texture2D::INTERNAL_CALL_SetPixel", &Texture2D_INTERNAL_CALL_SetPixel);
    RegisterInternalCall("KestoEngine.Texture2D::GetPixelBilinear", &Texture2D_GetPixelBilinear);
    RegisterInternalCall("KestoEngine.Texture2D::Apply", &Texture2D_Apply);
    RegisterInternalCall("KestoEngine.Texture2D::INTERNAL_CALL_ReadPixels", &Texture2D_INTERNAL_CALL_ReadPixels);
    RegisterInternalCall("KestoEngine.Texture2D::LoadImage", &Texture2D_LoadImage);
    RegisterInternalCall("KestoEngine.Texture2D::EncodeToPNG", &Texture2D_EncodeToPNG);
    RegisterInternalCall("KestoEngine.Texture2D::EncodeToJPG", &Texture2D_EncodeToJPG);
}
