#include "Runtime/Textures/BuiltinTextures.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace
{
// Hide and never save (and never unload as unused).
constexpr int32_t kBuiltinHideFlags = 13;
constexpr int kDitherSlices = 16;
constexpr uint8_t kDitherPattern[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};

struct BuiltinTextureIDs
{
    int32_t flatNormal = 0, white = 0, black = 0, randomRotation = 0, red = 0, grey = 0, greyRamp = 0;
    int32_t radialFalloff = 0, attenuationRamp = 0, default2D = 0, default3D = 0, defaultCube = 0, ditherMask = 0;
};

BuiltinTextureIDs g_Builtins;
bool g_BuiltinsCreated = false;

// The callback gets the pixel, x, y, width and height, rows from the first stored row.
using PixelFill = std::function<void(uint8_t* pixel, int x, int y, int width, int height)>;

template <class T>
T* Resolve(int32_t instanceID)
{
    return instanceID != 0 ? static_cast<T*>(FindObjectByInstanceID(instanceID)) : nullptr;
}

template <class T>
T* NewBuiltin(const char* name)
{
    T* texture = NewEngineObject<T>(AwakeMode::CreatedFromCode, kMemTexture);
    if (texture == nullptr)
        return nullptr;
    texture->SetName(name);
    texture->SetHideFlags(kBuiltinHideFlags);
    return texture;
}

void FillImage(uint8_t* pixels, int width, int height, int format, const PixelFill& fill)
{
    const int pixelBytes = GetBytesPerPixel(format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            fill(pixels + (static_cast<size_t>(y) * width + x) * pixelBytes, x, y, width, height);
}

int32_t MakeTexture2D(const char* name, int width, int height, int format, bool mipMap, bool clamp, const PixelFill& fill)
{
    Texture2D* texture = NewBuiltin<Texture2D>(name);
    if (texture == nullptr)
        return 0;
    if (!texture->InitTexture(width, height, format, mipMap ? Texture2D::kMipMapFlag : 0, 1, 0))
    {
        DeleteObject(texture);
        return 0;
    }
    texture->GetSettingsForWriting().m_Aniso = 0;
    FillImage(texture->GetRawImageData(), width, height, format, fill);
    if (mipMap)
        texture->UpdateImageData();
    else
        texture->UpdateImageDataDontTouchMipmap();
    if (clamp)
    {
        texture->GetSettingsForWriting().m_WrapMode = 1;
        texture->ApplySettings();
    }
    return texture->GetInstanceID();
}

PixelFill SolidColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return [=](uint8_t* pixel, int, int, int, int) {
        pixel[0] = r;
        pixel[1] = g;
        pixel[2] = b;
        pixel[3] = a;
    };
}

uint8_t UnitToByte(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The xorshift128 generator the rotations are drawn from, seeded as the shaders expect.
struct RotationGenerator
{
    uint32_t x = 0, y = 1, z = 1812433254u, w = 1900727103u;

    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

int32_t MakeDefaultCube()
{
    Cubemap* cube = NewBuiltin<Cubemap>("Default Cube");
    if (cube == nullptr)
        return 0;
    if (!cube->InitTexture(1, 1, kTexFormatRGBA32, 0, Cubemap::kFaceCount, 0))
    {
        DeleteObject(cube);
        return 0;
    }
    std::memset(cube->GetRawImageData(), 128, static_cast<size_t>(cube->GetCompleteImageSize()) * Cubemap::kFaceCount);
    cube->UpdateImageDataDontTouchMipmap();
    cube->GetSettingsForWriting().m_WrapMode = 1;
    cube->ApplySettings();
    return cube->GetInstanceID();
}

int32_t MakeVolume(const char* name, int width, int height, int depth, int format, uint8_t* (*fill)(Texture3D&))
{
    Texture3D* volume = NewBuiltin<Texture3D>(name);
    if (volume == nullptr)
        return 0;
    if (!volume->InitTexture(width, height, depth, format, false))
    {
        DeleteObject(volume);
        return 0;
    }
    fill(*volume);
    volume->Apply(false);
    return volume->GetInstanceID();
}

uint8_t* FillDefaultVolume(Texture3D& volume)
{
    std::memset(volume.GetRawImageData(), 128, volume.GetDataSize());
    return volume.GetRawImageData();
}

uint8_t* FillDitherMask(Texture3D& volume)
{
    volume.GetSettingsForWriting().m_FilterMode = 0;
    volume.GetSettingsForWriting().m_Aniso = 0;
    uint8_t* pixels = volume.GetRawImageData();
    for (int i = 0; i < kDitherSlices / 2; ++i)
        for (int j = 0; j < 16; ++j)
        {
            pixels[i * 16 + j] = kDitherPattern[j] < i ? 255 : 0;
            pixels[(kDitherSlices - 1 - i) * 16 + j] = kDitherPattern[j] >= i ? 255 : 0;
        }
    return pixels;
}

void BindBuiltinTexture(GfxDevice& device, const char* name, const Texture* texture)
{
    int index = -1;
    if (!FindBuiltinTextureParam(name, index))
        return;
    ShaderTextureProperty& entry = device.GetBuiltinTextureForWriting(index);
    entry.textureID = texture != nullptr ? texture->GetTextureID() : 0;
    entry.dimension = texture != nullptr ? texture->GetDimension() : TextureDimension::Tex2D;
    int vector = -1;
    if (texture == nullptr || !FindBuiltinVectorParam((std::string(name) + "_TexelSize").c_str(), vector))
        return;
    float* texelSize = device.GetBuiltinParamValues().vectors[vector];
    texelSize[0] = texture->GetTexelSizeX();
    texelSize[1] = texture->GetTexelSizeY();
    texelSize[2] = static_cast<float>(texture->GetGLWidth());
    texelSize[3] = static_cast<float>(texture->GetGLHeight());
}
} // namespace

float LightAttenuation(float distance)
{
    constexpr float kQuadraticFactor = 25.0f;
    constexpr float kFadeStart = 0.64f;
    if (distance > 1.0f)
        return 0.0f;
    const float attenuation = 1.0f / (1.0f + kQuadraticFactor * distance);
    if (distance < kFadeStart)
        return attenuation;
    // The last part of the range fades to exactly zero at the light's edge.
    return attenuation * (1.0f - (distance - kFadeStart) / (1.0f - kFadeStart));
}

void CreateBuiltinTextures()
{
    if (g_BuiltinsCreated)
        return;
    g_BuiltinsCreated = true;
    const GraphicsCaps& caps = GetGraphicsCaps();
    BuiltinTextureIDs& ids = g_Builtins;
    ids.flatNormal = MakeTexture2D("Flat Normal", 4, 4, kTexFormatRGBA32, false, false, SolidColour(127, 127, 255, 127));
    ids.white = MakeTexture2D("White", 4, 4, kTexFormatRGBA32, false, false, SolidColour(255, 255, 255, 255));
    ids.black = MakeTexture2D("Black", 4, 4, kTexFormatRGBA32, false, false, SolidColour(0, 0, 0, 0));
    RotationGenerator generator;
    ids.randomRotation = MakeTexture2D("Random Rotation", 16, 16, kTexFormatRGBA32, false, false,
                                       [&generator](uint8_t* pixel, int, int, int, int) {
                                           const float angle = static_cast<float>(generator.Next() & 0x7FFFFFu) *
                                                               (1.0f / 8388608.0f) * 2.0f * 3.14159265358979f;
                                           const float c = std::cos(angle), s = std::sin(angle);
                                           pixel[0] = UnitToByte(0.5f + 0.5f * c);
                                           pixel[1] = UnitToByte(0.5f - 0.5f * s);
                                           pixel[2] = UnitToByte(0.5f + 0.5f * s);
                                           pixel[3] = UnitToByte(0.5f + 0.5f * c);
                                       });
    ids.red = MakeTexture2D("Red", 4, 4, kTexFormatRGBA32, true, false, SolidColour(255, 0, 0, 0));
    ids.grey = MakeTexture2D("Grey", 4, 4, kTexFormatRGBA32, false, false, SolidColour(127, 127, 127, 127));
    ids.greyRamp = MakeTexture2D("Grey Ramp", 256, 2, kTexFormatRGBA32, false, true,
                                 [](uint8_t* pixel, int x, int, int, int) {
                                     std::memset(pixel, static_cast<uint8_t>(x), 4);
                                 });
    ids.radialFalloff = MakeTexture2D("Radial Falloff", 64, 64, kTexFormatAlpha8, false, true,
                                      [](uint8_t* pixel, int x, int y, int, int) {
                                          const float fx = (x - 32) / 32.0f, fy = (y - 32) / 32.0f;
                                          const float g = fx * fx + fy * fy;
                                          pixel[0] = g <= 1.0f ? static_cast<uint8_t>((1.0f - g) * 255.0f + 0.5f) : 0;
                                      });
    const bool wideRamp = caps.supportsTextureFormat[kTexFormatAlphaLum16];
    ids.attenuationRamp = MakeTexture2D("Attenuation Ramp", 1024, 1, wideRamp ? kTexFormatAlphaLum16 : kTexFormatAlpha8,
                                        false, true, [wideRamp](uint8_t* pixel, int x, int, int, int) {
                                            const float value = LightAttenuation(x / 1024.0f);
                                            if (wideRamp)
                                            {
                                                const uint16_t wide = static_cast<uint16_t>(value * 65535.0f + 0.5f);
                                                std::memcpy(pixel, &wide, sizeof(wide));
                                            }
                                            else
                                                pixel[0] = static_cast<uint8_t>(value * 255.0f + 0.5f);
                                        });
    ids.default2D = MakeTexture2D("Default 2D", 16, 16, kTexFormatRGBA32, false, false, SolidColour(128, 128, 128, 128));
    if (caps.has3DTexture)
        ids.default3D = MakeVolume("Default 3D", 1, 1, 1, kTexFormatRGBA32, &FillDefaultVolume);
    ids.defaultCube = MakeDefaultCube();
    if (caps.has3DTexture)
        ids.ditherMask = MakeVolume("Dither Mask", 4, 4, kDitherSlices, kTexFormatAlpha8, &FillDitherMask);
    RegisterBuiltinTextures();
}

void RegisterBuiltinTextures()
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || !g_BuiltinsCreated)
        return;
    const BuiltinTextureIDs& ids = g_Builtins;
    Texture2D* black = Resolve<Texture2D>(ids.black);
    Texture2D* grey = Resolve<Texture2D>(ids.grey);
    Texture2D* ramp = Resolve<Texture2D>(ids.greyRamp);
    BindBuiltinTexture(*device, "white", Resolve<Texture2D>(ids.white));
    BindBuiltinTexture(*device, "black", black);
    BindBuiltinTexture(*device, "red", Resolve<Texture2D>(ids.red));
    BindBuiltinTexture(*device, "gray", grey);
    BindBuiltinTexture(*device, "grey", grey);
    BindBuiltinTexture(*device, "grayscaleRamp", ramp);
    BindBuiltinTexture(*device, "greyscaleRamp", ramp);
    BindBuiltinTexture(*device, "bump", Resolve<Texture2D>(ids.flatNormal));
    for (const char* lightmap : {"lightmap", "kesto_Lightmap", "kesto_LightmapInd", "kesto_LightmapThird"})
        BindBuiltinTexture(*device, lightmap, black);
    BindBuiltinTexture(*device, "_DitherMaskLOD", Resolve<Texture3D>(ids.ditherMask));
    BindBuiltinTexture(*device, "kesto_RandomRotation16", Resolve<Texture2D>(ids.randomRotation));
    // What a lightmap's missing second or third texture binds.
    SetBuiltinDefaultTexture(GetBuiltinDefaultTextureID(TextureDimension::Tex2D));
}

void DestroyBuiltinTextures()
{
    const BuiltinTextureIDs ids = g_Builtins;
    for (const int32_t id : {ids.flatNormal, ids.white, ids.black, ids.randomRotation, ids.red, ids.grey, ids.greyRamp,
                             ids.radialFalloff, ids.attenuationRamp, ids.default2D, ids.default3D, ids.defaultCube,
                             ids.ditherMask})
        if (Object* texture = id != 0 ? FindObjectByInstanceID(id) : nullptr)
            DeleteObject(texture);
    g_Builtins = BuiltinTextureIDs();
    g_BuiltinsCreated = false;
    SetBuiltinDefaultTexture(0);
}

Texture2D* Texture2D::GetWhiteTexture()
{
    return Resolve<Texture2D>(g_Builtins.white);
}

Texture2D* Texture2D::GetBlackTexture()
{
    return Resolve<Texture2D>(g_Builtins.black);
}

TextureID GetBlackTextureID()
{
    const Texture2D* black = Texture2D::GetBlackTexture();
    return black != nullptr ? black->GetTextureID() : 0;
}

Texture2D* GetAttenuationRampTexture() { return Resolve<Texture2D>(g_Builtins.attenuationRamp); }
Texture2D* GetRadialFalloffTexture() { return Resolve<Texture2D>(g_Builtins.radialFalloff); }
Texture2D* GetBuiltinFlatNormalTexture() { return Resolve<Texture2D>(g_Builtins.flatNormal); }
Texture2D* GetBuiltinRandomRotationTexture() { return Resolve<Texture2D>(g_Builtins.randomRotation); }
Texture2D* GetBuiltinRedTexture() { return Resolve<Texture2D>(g_Builtins.red); }
Texture2D* GetBuiltinGreyTexture() { return Resolve<Texture2D>(g_Builtins.grey); }
Texture2D* GetBuiltinGreyRampTexture() { return Resolve<Texture2D>(g_Builtins.greyRamp); }
Texture3D* GetBuiltinDitherMaskTexture() { return Resolve<Texture3D>(g_Builtins.ditherMask); }
Cubemap* GetBuiltinDefaultCubemap() { return Resolve<Cubemap>(g_Builtins.defaultCube); }

TextureID GetBuiltinDefaultTextureID(TextureDimension dimension)
{
    int32_t id = 0;
    switch (dimension)
    {
        case TextureDimension::Tex2D:
        case TextureDimension::Any: id = g_Builtins.default2D; break;
        case TextureDimension::Tex3D: id = g_Builtins.default3D; break;
        case TextureDimension::Cube: id = g_Builtins.defaultCube; break;
        default: break;
    }
    const Texture* texture = Resolve<Texture>(id);
    return texture != nullptr ? texture->GetTextureID() : 0;
}
