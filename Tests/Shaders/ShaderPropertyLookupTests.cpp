#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"
#include "Runtime/Shaders/ShaderPropertyBlock.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
int32_t LookupID(const char* name)
{
    return FastPropertyName::FromString(name);
}

// The global sheet is the process's: each case leaves it as it found it.
struct GlobalSheetScope
{
    ~GlobalSheetScope() { GetGlobalShaderProperties().Clear(); }
};

TEST(ShaderPropertyLookup, SheetOverGlobalOverDefault)
{
    GlobalSheetScope scope;
    ShaderPropertySheet sheet;
    sheet.SetFloat(LookupID("_LookupBoth"), 1.0f);
    GetGlobalShaderProperties().SetFloat(LookupID("_LookupBoth"), 2.0f);
    GetGlobalShaderProperties().SetFloat(LookupID("_LookupGlobal"), 3.0f);
    const float vector[4] = {1, 2, 3, 4}, globalVector[4] = {5, 6, 7, 8};
    sheet.SetVector(LookupID("_LookupBoth"), vector);
    GetGlobalShaderProperties().SetVector(LookupID("_LookupBoth"), globalVector);
    GetGlobalShaderProperties().SetVector(LookupID("_LookupGlobal"), globalVector);

    struct Case
    {
        const char* name;
        const ShaderPropertySheet* sheet;
        float wantedFloat;
        float wantedX;
        PropertySource wantedSource;
    };
    const Case cases[] = {
        {"_LookupBoth", &sheet, 1.0f, 1.0f, PropertySource::Sheet},
        {"_LookupBoth", nullptr, 2.0f, 5.0f, PropertySource::Global},
        {"_LookupGlobal", &sheet, 3.0f, 5.0f, PropertySource::Global},
        {"_LookupNowhere", &sheet, 0.0f, 0.0f, PropertySource::Default},
    };
    for (const Case& c : cases)
    {
        PropertySource source = PropertySource::Missing;
        EXPECT_EQ(FindFloatPropertyValue(c.sheet, LookupID(c.name), &source), c.wantedFloat) << c.name;
        EXPECT_EQ(source, c.wantedSource) << c.name;
        float out[4];
        FindVectorPropertyValue(c.sheet, LookupID(c.name), out, &source);
        EXPECT_EQ(out[0], c.wantedX) << c.name;
        EXPECT_EQ(source, c.wantedSource) << c.name;
    }
}

TEST(ShaderPropertyLookup, BufferSourcesAndArraysNeverLongerThanWanted)
{
    GlobalSheetScope scope;
    ShaderPropertySheet sheet;
    sheet.SetBuffer(LookupID("_BufferInSheet"), 11);
    GetGlobalShaderProperties().SetBuffer(LookupID("_BufferGlobal"), 22);
    struct Case
    {
        int32_t id;
        uint64_t value;
        PropertySource source;
    };
    const Case cases[] = {{LookupID("_BufferInSheet"), 11, PropertySource::Sheet},
                          {LookupID("_BufferGlobal"), 22, PropertySource::Global},
                          {-1, 0, PropertySource::NoName},
                          {LookupID("_BufferMissing"), 0, PropertySource::Missing}};
    for (const Case& c : cases)
    {
        PropertySource source = PropertySource::Default;
        const uint64_t* value = FindBufferPropertyValue(&sheet, c.id, &source);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*value, c.value);
        EXPECT_EQ(static_cast<int>(source), static_cast<int>(c.source)) << c.id;
    }

    const float matrix[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    sheet.SetMatrix(LookupID("_ArrayMatrix"), matrix);
    for (const auto& [wanted, expected] : {std::pair{4, 4}, std::pair{16, 16}, std::pair{64, 16}, std::pair{-1, 0}})
    {
        int count = -5;
        const float* values = FindFloatArrayPropertyValue(&sheet, LookupID("_ArrayMatrix"), wanted, &count, nullptr);
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(count, expected) << "wanted " << wanted;
    }
}

TEST(ShaderPropertyLookup, TexturesWithTexGenAndScaleOffset)
{
    GlobalSheetScope scope;
    ShaderPropertySheet sheet;
    ShaderTextureProperty texture;
    texture.textureID = 7;
    texture.texGenMode = 2;
    sheet.SetTexture(LookupID("_TexInSheet"), texture);
    GetGlobalShaderProperties().SetTexture(LookupID("_TexGlobal"), 9, TextureDimension::Cube);

    TextureID id = 0;
    int32_t texGen = 0;
    EXPECT_TRUE(FindTextureIDAndTexGen(&sheet, LookupID("_TexInSheet"), id, texGen));
    EXPECT_EQ(id, 7);
    EXPECT_EQ(texGen, 2);
    EXPECT_TRUE(FindTextureIDAndTexGen(&sheet, LookupID("_TexGlobal"), id, texGen));
    EXPECT_EQ(id, 9);
    EXPECT_FALSE(FindTextureIDAndTexGen(&sheet, LookupID("_TexNowhere"), id, texGen));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(texGen, -1);
    EXPECT_EQ(FindTexturePropertyValue(&sheet, LookupID("_TexNowhere"), TextureDimension::Cube)->textureID, 0)
        << "the default texture of the dimension";

    // Tiling and offset as given, then the texture's own UV scale on top, not compounded.
    const float scaleOffset[4] = {2, 3, 0.5f, 0.25f};
    sheet.SetTextureScaleOffset(LookupID("_TexInSheet"), scaleOffset);
    const uint32_t before = sheet.GetVersion();
    sheet.SetTextureUVScale(LookupID("_TexInSheet"), 0.5f, 0.5f);
    sheet.SetTextureUVScale(LookupID("_TexInSheet"), 0.5f, 0.5f);
    sheet.SetTextureMipBias(LookupID("_TexInSheet"), -1.0f);
    EXPECT_GT(sheet.GetVersion(), before) << "the owning sheet is marked changed";
    const ShaderTextureProperty* stored = sheet.FindTexture(LookupID("_TexInSheet"));
    EXPECT_FLOAT_EQ(stored->scaleOffset[0], 1.0f);
    EXPECT_FLOAT_EQ(stored->scaleOffset[1], 1.5f);
    EXPECT_FLOAT_EQ(stored->scaleOffset[2], 0.25f);
    EXPECT_FLOAT_EQ(stored->mipBias, -1.0f);

    GetGlobalShaderProperties().SetTextureWithTexelSize(LookupID("_TexelSized"), 12, 64, 32, 1.0f / 64, 1.0f / 32, 1, 1);
    const float* texel = GetGlobalShaderProperties().FindVector(LookupID("_TexelSized_TexelSize"));
    ASSERT_NE(texel, nullptr);
    EXPECT_FLOAT_EQ(texel[0], 1.0f / 64);
    EXPECT_FLOAT_EQ(texel[3], 32.0f);
}

TEST(ShaderPropertyBlock, StoresOverridesAndRefusesAnotherKindUnderTheSameID)
{
    ShaderPropertyBlock block;
    block.SetFloat(LookupID("_BlockFloat"), 0.5f);
    block.SetVectorComponent(LookupID("_BlockVector"), 2, 3.0f);
    ASSERT_NE(block.FindVector(LookupID("_BlockVector")), nullptr);
    EXPECT_EQ(block.FindVector(LookupID("_BlockVector"))[0], 0.0f) << "a new entry starts as zeros";
    EXPECT_EQ(block.FindVector(LookupID("_BlockVector"))[2], 3.0f);

    ConsoleCapture console;
    const float vector[4] = {1, 2, 3, 4};
    block.SetVector(LookupID("_BlockFloat"), vector);
    EXPECT_TRUE(console.Contains("The material property is different from already stored property.")) << console.Text();
    EXPECT_EQ(*block.FindFloat(LookupID("_BlockFloat")), 0.5f) << "the stored float is kept";

    const float matrix[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 4, 5, 6, 1};
    block.AddMatrix(LookupID("_BlockMatrix"), matrix);
    block.SetTexture(LookupID("_BlockTexture"), TextureDimension::Tex2D, 33);
    ShaderPropertySheet sheet;
    block.ApplyTo(sheet);
    EXPECT_EQ(*sheet.FindFloat(LookupID("_BlockFloat")), 0.5f);
    EXPECT_EQ((*sheet.FindFloatArray(LookupID("_BlockMatrix")))[13], 5.0f);
    EXPECT_EQ(sheet.FindTexture(LookupID("_BlockTexture"))->textureID, 33);
    block.Clear();
    EXPECT_TRUE(block.IsEmpty());
}

TEST(ShaderPropertyBlock, ColoursAreLinearInsideAndGammaOutsideInALinearProject)
{
    SetLinearColorSpace(true);
    ShaderPropertyBlock block;
    const float color[4] = {0.5f, 0.25f, 1.0f, 0.5f};
    block.AddColor(LookupID("_BlockColor"), color);
    const float* stored = block.FindVector(LookupID("_BlockColor"));
    EXPECT_NEAR(stored[0], GammaToLinearSpace(0.5f), 1e-6f);
    EXPECT_EQ(stored[3], 0.5f) << "alpha is not converted";
    float back[4];
    ASSERT_TRUE(block.GetColor(LookupID("_BlockColor"), back));
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(back[i], color[i], 1e-5f);
    SetLinearColorSpace(false);
}

TEST(PropertyNameHash, FindsTheRegisteredNameByItsCRC)
{
    const int32_t id = LookupID("_HashedProperty");
    // CRC-32 of "abc" is 0x352441C2.
    EXPECT_EQ(ComputePropertyNameHash("abc"), 0x352441C2u);
    EXPECT_EQ(FindPropertyIDByNameHash(ComputePropertyNameHash("_HashedProperty")), id);
    EXPECT_EQ(FindPropertyIDByNameHash(ComputePropertyNameHash("_NeverRegisteredName")), -1);
}
} // namespace
