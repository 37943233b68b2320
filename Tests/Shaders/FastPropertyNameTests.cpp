#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
TEST(FastPropertyName, BuiltinRangesAndInternedIDs)
{
    struct Case
    {
        const char* name;
        int32_t id;
    };
    const Case cases[] = {
        {"kesto_LightColor0", 0x40000000},       {"_ProjectionParams", 0x40000000 + 36},
        {"_glesFogParams", 0x40000000 + 117},    {"glstate_light2_position", 0x40000000 + 10},
        {"glstate_light3_spotDirection", 0x40000000 + 19},
        {"kesto_MatrixV", int32_t(0x80000000u)}, {"kesto_World2Shadow", int32_t(0x80000000u) + 5},
        {"_LightMatrix0", int32_t(0x80000000u) + 14}, {"white", int32_t(0xC0000000u)},
        {"kesto_RandomRotation16", int32_t(0xC0000000u) + 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FastPropertyName::FromString(c.name), c.id) << c.name;

    const int32_t color = FastPropertyName::FromString("_Color");
    EXPECT_GE(color, 0);
    EXPECT_LT(color, 0x40000000);
    EXPECT_EQ(FastPropertyName::FromString("_Color"), color);
    EXPECT_STREQ(FastPropertyName::GetName(color), "_Color");
    // Names no other test interns take the next IDs, in the order first asked for.
    const int32_t first = FastPropertyName::FromString("_FastPropertyNameTestFirst");
    EXPECT_EQ(FastPropertyName::FromString("_FastPropertyNameTestSecond"), first + 1);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 0x40000000);
    EXPECT_STREQ(FastPropertyName::GetName(0x40000000 + 36), "_ProjectionParams");
    EXPECT_STREQ(FastPropertyName::GetName(int32_t(0xC0000000u) + 7), "bump");
    EXPECT_EQ(FastPropertyName::FromString(""), -1);
    EXPECT_EQ(FastPropertyName::FromString(nullptr), -1);
    EXPECT_EQ(FastPropertyName::GetName(-1), nullptr);
    EXPECT_EQ(FastPropertyName::GetName(0x3FFFFFFF), nullptr);
    // Per-object matrices and the scale are not in the value ranges.
    EXPECT_LT(FastPropertyName::FromString("glstate_matrix_mvp"), 0x40000000);
}

TEST(BuiltinShaderParamNames, ListsAndAliases)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinVectorParam("glstate_light0_diffuse", index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(FindBuiltinVectorParam("_glesFrontMaterial.shininess", index));
    EXPECT_EQ(index, 114);
    EXPECT_TRUE(FindBuiltinObjectMatrixParam("_glesNormalMatrix", index));
    EXPECT_EQ(index, 14);
    EXPECT_TRUE(FindBuiltinObjectMatrixParam("glstate_matrix_texture7", index));
    EXPECT_EQ(index, 13);
    EXPECT_TRUE(FindBuiltinScaleParam("kesto_Scale", index));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(FindBuiltinTextureParam("_DitherMaskLOD", index));
    EXPECT_EQ(index, 12);
    EXPECT_FALSE(FindBuiltinVectorParam("kesto_LightColor8", index));
    EXPECT_FALSE(FindBuiltinMatrixParam(nullptr, index));
    EXPECT_STREQ(BuiltinVectorParamName(85), "white_TexelSize");
    EXPECT_STREQ(BuiltinVectorParamName(100), "kesto_RandomRotation16_TexelSize");
    EXPECT_STREQ(BuiltinMatrixParamName(2), "kesto_MatrixVP");
    EXPECT_STREQ(BuiltinObjectMatrixParamName(2), "_Object2World");
    EXPECT_EQ(BuiltinVectorParamName(118), nullptr);
    EXPECT_EQ(BuiltinTextureParamName(-1), nullptr);
    // Every canonical name finds its own index.
    for (int i = 0; i < kBuiltinVectorParamCount; ++i)
    {
        ASSERT_TRUE(FindBuiltinVectorParam(BuiltinVectorParamName(i), index)) << i;
        EXPECT_EQ(index, i);
    }
}

TEST(ShaderPropertySheet, SearchOrderSheetGlobalDefault)
{
    const int32_t id = FastPropertyName::FromString("_SearchTest");
    ShaderPropertySheet& global = GetGlobalShaderProperties();
    ShaderPropertySheet sheet;
    PropertySource source;
    EXPECT_FLOAT_EQ(FindFloatPropertyValue(&sheet, id, &source), 0.0f);
    EXPECT_EQ(source, PropertySource::Default);
    global.SetFloat(id, 2.0f);
    EXPECT_FLOAT_EQ(FindFloatPropertyValue(&sheet, id, &source), 2.0f);
    EXPECT_EQ(source, PropertySource::Global);
    sheet.SetFloat(id, 3.0f);
    EXPECT_FLOAT_EQ(FindFloatPropertyValue(&sheet, id, &source), 3.0f);
    EXPECT_EQ(source, PropertySource::Sheet);
    EXPECT_FLOAT_EQ(FindFloatPropertyValue(nullptr, id, &source), 2.0f);

    EXPECT_EQ(*FindBufferPropertyValue(&sheet, -1, &source), 0u);
    EXPECT_EQ(source, PropertySource::NoName);
    EXPECT_EQ(*FindBufferPropertyValue(&sheet, id, &source), 0u);
    EXPECT_EQ(source, PropertySource::Missing);

    const ShaderTextureProperty* fallback = FindTexturePropertyValue(&sheet, id, TextureDimension::Cube);
    EXPECT_EQ(fallback->textureID, 0);
    EXPECT_EQ(fallback->dimension, TextureDimension::Cube);
    TextureBinding binding;
    ShaderTextureProperty texture;
    texture.textureID = 5;
    texture.texGenMode = 3;
    texture.identityMatrix = false;
    BuildTextureBindingFromProperty(texture, TextureDimension::Tex3D, binding);
    EXPECT_EQ(binding.textureID, 5);
    EXPECT_EQ(binding.Dimension(), TextureDimension::Tex3D);
    EXPECT_EQ(binding.TexGenMode(), 3);
    EXPECT_FALSE(binding.IdentityMatrix());
    global.Clear();
}
} // namespace
