// The built-in textures: their pixels, wrap modes, and the built-in names they are bound to.
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture3D.h"
#include "Tools/Fixtures/TextureFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace BuiltinTexturesTests
{
// Makes the built-ins on a recording device with the given capabilities and removes them after.
class BuiltinTexturesTest : public ::testing::Test
{
protected:
    void Make(bool has3D, bool hasFormat9)
    {
        InitBuiltinParamNames();
        GraphicsCaps& caps = GetGraphicsCaps();
        m_Had3D = caps.has3DTexture;
        m_HadFormat9 = caps.supportsTextureFormat[kTexFormatAlphaLum16];
        caps.has3DTexture = has3D;
        caps.supportsTextureFormat[kTexFormatAlphaLum16] = hasFormat9;
        CreateBuiltinTextures();
    }
    void TearDown() override
    {
        DestroyBuiltinTextures();
        GetGraphicsCaps().has3DTexture = m_Had3D;
        GetGraphicsCaps().supportsTextureFormat[kTexFormatAlphaLum16] = m_HadFormat9;
    }

    const ShaderTextureProperty& Bound(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinTextureParam(name, index)) << name;
        return current.device.GetBuiltinTexture(index);
    }
    std::vector<float> TexelSize(const char* name)
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVectorParam((std::string(name) + "_TexelSize").c_str(), index)) << name;
        const float* v = current.device.GetBuiltinParamValues().vectors[index];
        return {v[0], v[1], v[2], v[3]};
    }

    CurrentTextureDevice current;

private:
    bool m_Had3D = false, m_HadFormat9 = false;
};

std::vector<int> PixelOf(const Texture2D& texture, int x, int y)
{
    ImageView view;
    EXPECT_TRUE(texture.GetImageView(0, 0, view));
    const int bytes = GetBytesPerPixel(view.GetFormat());
    const uint8_t* p = view.GetPixels() + y * view.GetRowBytes() + x * bytes;
    return std::vector<int>(p, p + bytes);
}
} // namespace BuiltinTexturesTests

using namespace BuiltinTexturesTests;

TEST_F(BuiltinTexturesTest, SolidTexturesHaveTheirColoursAndAreMadeOnce)
{
    Make(false, false);
    const struct
    {
        const char* name;
        Texture2D* texture;
        std::vector<int> pixel;
        bool mipMap;
    } solids[] = {
        {"white", Texture2D::GetWhiteTexture(), {255, 255, 255, 255}, false},
        {"black", Texture2D::GetBlackTexture(), {0, 0, 0, 0}, false},
        {"red", GetBuiltinRedTexture(), {255, 0, 0, 0}, true},
        {"grey", GetBuiltinGreyTexture(), {127, 127, 127, 127}, false},
        {"bump", GetBuiltinFlatNormalTexture(), {127, 127, 255, 127}, false},
    };
    for (const auto& row : solids)
    {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.texture, nullptr);
        EXPECT_EQ(row.texture->GetDataWidth(), 4);
        EXPECT_EQ(row.texture->GetTextureFormat(), kTexFormatRGBA32);
        EXPECT_EQ(row.texture->HasMipMap(), row.mipMap);
        EXPECT_EQ(PixelOf(*row.texture, 3, 2), row.pixel);
        EXPECT_EQ(row.texture->GetSettings().m_WrapMode, 0);
        EXPECT_EQ(row.texture->GetSettings().m_Aniso, 0);
        EXPECT_EQ(row.texture->GetHideFlags(), 13);
        EXPECT_EQ(Bound(row.name).textureID, row.texture->GetTextureID());
        EXPECT_NE(row.texture->GetTextureID(), 0);
    }
    const int32_t white = Texture2D::GetWhiteTexture()->GetInstanceID();
    CreateBuiltinTextures();
    EXPECT_EQ(Texture2D::GetWhiteTexture()->GetInstanceID(), white);
    EXPECT_EQ(GetBlackTextureID(), Texture2D::GetBlackTexture()->GetTextureID());
    // The render loops' lightmaps take the default texture for a missing second or third one.
    EXPECT_NE(GetBuiltinDefaultTexture(), 0);
    EXPECT_EQ(GetBuiltinDefaultTexture(), GetBuiltinDefaultTextureID(TextureDimension::Tex2D));
    DestroyBuiltinTextures();
    EXPECT_EQ(GetBuiltinDefaultTexture(), 0) << "no texture that is gone";
}

TEST_F(BuiltinTexturesTest, RampsFalloffAndRotationsFollowTheirFormulas)
{
    Make(false, false);
    Texture2D* ramp = GetBuiltinGreyRampTexture();
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(PixelOf(*ramp, 77, 1), (std::vector<int>{77, 77, 77, 77}));
    EXPECT_EQ(ramp->GetSettings().m_WrapMode, 1);

    Texture2D* falloff = GetRadialFalloffTexture();
    ASSERT_NE(falloff, nullptr);
    EXPECT_EQ(falloff->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(PixelOf(*falloff, 32, 32), std::vector<int>{255});
    EXPECT_EQ(PixelOf(*falloff, 48, 32), std::vector<int>{191}); // g = 0.25
    EXPECT_EQ(PixelOf(*falloff, 0, 0), std::vector<int>{0});
    EXPECT_EQ(falloff->GetSettings().m_WrapMode, 1);

    Texture2D* attenuation = GetAttenuationRampTexture();
    ASSERT_NE(attenuation, nullptr);
    EXPECT_EQ(attenuation->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(attenuation->GetDataWidth(), 1024);
    EXPECT_EQ(PixelOf(*attenuation, 0, 0), std::vector<int>{255});
    EXPECT_EQ(PixelOf(*attenuation, 512, 0), std::vector<int>{19});  // 1 / 13.5
    EXPECT_EQ(PixelOf(*attenuation, 1023, 0), std::vector<int>{0});  // faded out at the edge
    EXPECT_GT(PixelOf(*attenuation, 700, 0)[0], 0);

    // The first rotation comes from the state (0, 1, 1812433254, 1900727103) after one step.
    const uint32_t w = 1900727103u ^ (1900727103u >> 19);
    const double angle = (w & 0x7FFFFF) / 8388608.0 * 2.0 * 3.14159265358979;
    const auto toByte = [](double v) { return static_cast<int>(v * 255.0 + 0.5); };
    const std::vector<int> first{toByte(0.5 + 0.5 * std::cos(angle)), toByte(0.5 - 0.5 * std::sin(angle)),
                                 toByte(0.5 + 0.5 * std::sin(angle)), toByte(0.5 + 0.5 * std::cos(angle))};
    Texture2D* rotation = GetBuiltinRandomRotationTexture();
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->GetDataWidth(), 16);
    EXPECT_EQ(PixelOf(*rotation, 0, 0), first);
    EXPECT_NE(PixelOf(*rotation, 2, 0), first);
}

TEST_F(BuiltinTexturesTest, WithoutVolumesTheDitherMaskAndDefault3DAreMissing)
{
    Make(false, false);
    EXPECT_EQ(GetBuiltinDitherMaskTexture(), nullptr);
    EXPECT_EQ(Bound("_DitherMaskLOD").textureID, 0);
    EXPECT_EQ(GetBuiltinDefaultTextureID(TextureDimension::Tex3D), 0);
    const TextureID default2D = GetBuiltinDefaultTextureID(TextureDimension::Tex2D);
    EXPECT_NE(default2D, 0);
    EXPECT_EQ(GetBuiltinDefaultTextureID(TextureDimension::Any), default2D);
    Cubemap* cube = GetBuiltinDefaultCubemap();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(GetBuiltinDefaultTextureID(TextureDimension::Cube), cube->GetTextureID());
    EXPECT_EQ(cube->GetSettings().m_WrapMode, 1);
    EXPECT_EQ(cube->GetRawImageData()[5 * 4], 128);
    // A sheet without the texture samples the default of the dimension asked for.
    EXPECT_EQ(FindTexturePropertyValue(nullptr, 12345, TextureDimension::Cube)->textureID, cube->GetTextureID());

    EXPECT_EQ(TexelSize("grayscaleRamp"), (std::vector<float>{1.0f / 256, 0.5f, 256, 2}));
    EXPECT_EQ(Bound("kesto_LightmapInd").textureID, Texture2D::GetBlackTexture()->GetTextureID());
    EXPECT_EQ(Bound("kesto_RandomRotation16").textureID, GetBuiltinRandomRotationTexture()->GetTextureID());
    EXPECT_EQ(Bound("greyscaleRamp").textureID, GetBuiltinGreyRampTexture()->GetTextureID());
}

TEST_F(BuiltinTexturesTest, WithVolumesTheDitherSlicesAndTheWideRamp)
{
    Make(true, true);
    Texture3D* dither = GetBuiltinDitherMaskTexture();
    ASSERT_NE(dither, nullptr);
    EXPECT_EQ(dither->GetDepth(), 16);
    EXPECT_EQ(dither->GetDataSize(), 256u);
    EXPECT_EQ(dither->GetSettings().m_FilterMode, 0);
    EXPECT_EQ(Bound("_DitherMaskLOD").textureID, dither->GetTextureID());
    EXPECT_EQ(Bound("_DitherMaskLOD").dimension, TextureDimension::Tex3D);
    const uint8_t* slices = dither->GetRawImageData();
    const int pattern[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    const struct
    {
        int slice, level;
        bool below; // 255 where the pattern is below the level, else where it is at or above
    } rows[] = {{0, 0, true}, {3, 3, true}, {7, 7, true}, {15, 0, false}, {12, 3, false}, {8, 7, false}};
    for (const auto& row : rows)
        for (int j = 0; j < 16; ++j)
        {
            const bool lit = row.below ? pattern[j] < row.level : pattern[j] >= row.level;
            EXPECT_EQ(slices[row.slice * 16 + j], lit ? 255 : 0) << row.slice << "," << j;
        }
    EXPECT_NE(GetBuiltinDefaultTextureID(TextureDimension::Tex3D), 0);
    ASSERT_FALSE(current.device.volumeUploads.empty());

    Texture2D* attenuation = GetAttenuationRampTexture();
    ASSERT_NE(attenuation, nullptr);
    EXPECT_EQ(attenuation->GetTextureFormat(), kTexFormatAlphaLum16);
    const uint8_t* wide = attenuation->GetRawImageData();
    EXPECT_EQ(wide[0] | (wide[1] << 8), 65535);
    EXPECT_EQ(wide[1024] | (wide[1025] << 8), static_cast<int>(65535.0f / 13.5f + 0.5f));
}
