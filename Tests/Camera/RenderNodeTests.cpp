#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Camera/TestRenderer.h"
#include "Tests/Shaders/ShaderTestShaders.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace render_node_tests
{
TEST(BaseRenderer, LightmapIndicesOutsideTheByteAreRefusedAsNone)
{
    struct Row
    {
        int32_t set;
        int32_t read;
        bool lightmapped;
        bool hasIndex;
        bool error;
    };
    const Row rows[] = {
        {-1, -1, false, false, false}, {0, 0, true, true, false},     {253, 253, true, true, false},
        {254, 254, false, true, false}, {255, -1, false, false, false}, {256, -1, false, false, true},
        {300, -1, false, false, true},  {-2, -1, false, false, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.set);
        TestRenderer renderer;
        renderer.SetLightmapIndex(7);
        ConsoleCapture console;
        renderer.SetLightmapIndex(row.set);
        EXPECT_EQ(renderer.GetLightmapIndex(), row.read);
        EXPECT_EQ(renderer.IsLightmapped(), row.lightmapped);
        EXPECT_EQ(renderer.HasLightmapIndex(), row.hasIndex);
        EXPECT_EQ(console.Contains("Lightmap index must be less than 256"), row.error);
    }
}

TEST(BaseRenderer, WorldBoundsAreRecomputedOnlyWhenMarkedDirty)
{
    TestRenderer renderer;
    renderer.MoveTo(Vector3f(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(renderer.GetWorldAABB().m_Center.x, 3.0f);
    renderer.GetWorldAABB();
    EXPECT_EQ(renderer.GetUpdateCount(), 1);
    renderer.SetBoundsDirty();
    renderer.GetWorldAABB();
    EXPECT_EQ(renderer.GetUpdateCount(), 2);
    EXPECT_FALSE(renderer.IsTransformDirty() || renderer.IsBoundsDirty());
}

TEST(BaseRenderer, EqualPropertyValuesHashEqualAndOneChangedFloatChangesTheHash)
{
    const CustomPropertyRecord records[] = {{FastPropertyName::FromString("_Color"), 1, 4, 0}};
    std::vector<float> values = {0.25f, 0.5f, 0.75f, 1.0f};
    std::vector<float> same = values;
    std::vector<float> changed = values;
    changed[2] = 0.7f;
    const CustomPropertyBlock a{records, 1, values.data(), 4};
    const CustomPropertyBlock b{records, 1, same.data(), 4};
    const CustomPropertyBlock c{records, 1, changed.data(), 4};
    TestRenderer first, second, third, none;
    first.SetCustomProperties(&a);
    second.SetCustomProperties(&b);
    third.SetCustomProperties(&c);
    EXPECT_EQ(first.GetCustomPropertiesHash(), second.GetCustomPropertiesHash());
    EXPECT_NE(first.GetCustomPropertiesHash(), third.GetCustomPropertiesHash());
    EXPECT_NE(first.GetCustomPropertiesHash(), 0u);
    EXPECT_EQ(none.GetCustomPropertiesHash(), 0u);
    // The hash follows edits of the values once asked to.
    values[2] = 0.7f;
    first.RehashCustomProperties();
    EXPECT_EQ(first.GetCustomPropertiesHash(), third.GetCustomPropertiesHash());
}

TEST(BaseRenderer, CustomPropertiesSetOnlyWellShapedValuesTheSubshaderReads)
{
    MadeObjects objects;
    Shader* shader = objects.Make<Shader>();
    shader->SetDefinition(ShaderTestShaders::TintedTexture());
    const int32_t color = FastPropertyName::FromString("_Color");
    const int32_t cutoff = FastPropertyName::FromString("_Cutoff");
    std::vector<int32_t>& used = shader->GetSubShader(0).propertyIDs;
    used = {color, cutoff};
    std::sort(used.begin(), used.end());

    struct Row
    {
        const char* what;
        std::vector<CustomPropertyRecord> records;
        ColorRGBAf color;
        float cutoff;
    };
    const Row rows[] = {
        {"colour and float", {{color, 1, 4, 0}, {cutoff, 1, 1, 4}}, ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f), 0.9f},
        {"1 x 3 is ignored", {{color, 1, 3, 0}, {cutoff, 1, 1, 4}}, ColorRGBAf(1, 1, 1, 1), 0.9f},
        {"not read by the subshader", {{FastPropertyName::FromString("_Other"), 1, 1, 4}}, ColorRGBAf(1, 1, 1, 1), 0.5f},
        {"past the values", {{cutoff, 1, 1, 5}}, ColorRGBAf(1, 1, 1, 1), 0.5f},
    };
    const float values[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.9f};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Material* material = objects.Make<Material>();
        material->SetShader(shader);
        const CustomPropertyBlock block{row.records.data(), static_cast<int32_t>(row.records.size()), values, 5};
        TestRenderer renderer;
        renderer.SetCustomProperties(&block);
        renderer.ApplyCustomProperties(*material, *shader, 0);
        const ColorRGBAf applied = material->GetColor(color);
        EXPECT_FLOAT_EQ(applied.r, row.color.r);
        EXPECT_FLOAT_EQ(applied.a, row.color.a);
        EXPECT_FLOAT_EQ(material->GetFloat(cutoff), row.cutoff);
    }
}

// A texture record names its texture by instance ID: the material the pass applies takes it,
// as a sprite renderer's material takes the sprite's texture.
TEST(BaseRenderer, ATextureRecordPutsItsTextureOnTheMaterial)
{
    MadeObjects objects;
    Shader* shader = objects.Make<Shader>();
    shader->SetDefinition(ShaderTestShaders::TintedTexture());
    const int32_t mainTex = FastPropertyName::FromString("_MainTex");
    shader->GetSubShader(0).propertyIDs = {mainTex};
    Texture2D* texture = objects.Make<Texture2D>();
    Material* material = objects.Make<Material>();
    material->SetShader(shader);
    CustomPropertyRecord record{mainTex, 1, 1, 0};
    record.isTexture = true;
    const float value = std::bit_cast<float>(texture->GetInstanceID());
    const CustomPropertyBlock block{&record, 1, &value, 1};
    TestRenderer renderer;
    renderer.SetCustomProperties(&block);
    renderer.ApplyCustomProperties(*material, *shader, 0);
    EXPECT_EQ(material->GetTexture(mainTex), texture);
}

// Without a device textures have no device texture; each stand-in's is its instance ID.
TextureID InstanceIDAsTexture(Object& texture, TextureDimension&)
{
    return texture.GetInstanceID();
}

class SetupLightmapsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedResolver = GetMaterialTextureResolver();
        SetMaterialTextureResolver(&InstanceIDAsTexture);
        m_Settings = m_Objects.Make<LightmapSettings>();
        for (int i = 0; i < 3; ++i)
            m_Textures.push_back(m_Objects.Make<Texture2D>());
        // Lightmap 0 has all three textures, 1 only its first, 2 none.
        LightmapSettings::LightmapList lightmaps(3);
        lightmaps[0].m_Lightmap = PPtr<Texture2DClassName>(m_Textures[0]->GetInstanceID());
        lightmaps[0].m_IndirectLightmap = PPtr<Texture2DClassName>(m_Textures[1]->GetInstanceID());
        lightmaps[0].m_ThirdLightmap = PPtr<Texture2DClassName>(m_Textures[2]->GetInstanceID());
        lightmaps[1].m_Lightmap = PPtr<Texture2DClassName>(m_Textures[1]->GetInstanceID());
        m_Settings->SetLightmaps(lightmaps);
        SetBuiltinDefaultTexture(777);
    }
    void TearDown() override
    {
        SetBuiltinDefaultTexture(0);
        SetMaterialTextureResolver(m_SavedResolver);
    }

    static bool Enabled(const char* keyword)
    {
        return GetGlobalShaderKeywords().IsEnabled(FindShaderKeyword(keyword));
    }

    MaterialTextureResolver m_SavedResolver = nullptr;
    MadeObjects m_Objects;
    LightmapSettings* m_Settings = nullptr;
    std::vector<Texture2D*> m_Textures;
};

TEST_F(SetupLightmapsTest, BindsTheLightmapWithItsKeywordsOrTurnsLightmapsOff)
{
    struct Row
    {
        int32_t mode;
        int32_t index;
        bool bound;
        bool directional;
    };
    const Row rows[] = {
        {1, 0, true, false}, {2, 0, true, true}, {2, 1, true, true}, {1, 2, false, false},
        {1, 3, false, false}, {1, -1, false, false}, {2, 200, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << " index " << row.index);
        m_Settings->SetLightmapsMode(row.mode);
        LightmapBinding binding;
        EXPECT_EQ(SetupLightmaps(m_Settings, row.index, Vector4f(2, 3, 0.5f, 0.25f), true, &binding), row.bound);
        EXPECT_EQ(Enabled("LIGHTMAP_ON"), row.bound);
        EXPECT_EQ(Enabled("LIGHTMAP_OFF"), !row.bound);
        EXPECT_EQ(Enabled("DIRLIGHTMAP_ON"), row.directional);
        EXPECT_EQ(Enabled("DIRLIGHTMAP_OFF"), !row.directional);
        EXPECT_EQ(binding.lightmapped, row.bound);
    }
}

TEST_F(SetupLightmapsTest, AMissingSecondOrThirdTextureIsTheDefaultTexture)
{
    LightmapBinding binding;
    ASSERT_TRUE(SetupLightmaps(m_Settings, 0, Vector4f(2, 3, 0.5f, 0.25f), true, &binding));
    EXPECT_EQ(binding.textures[0], m_Textures[0]->GetInstanceID());
    EXPECT_EQ(binding.textures[1], m_Textures[1]->GetInstanceID());
    EXPECT_EQ(binding.textures[2], m_Textures[2]->GetInstanceID());
    EXPECT_EQ(binding.tilingOffset.y, 3.0f);
    EXPECT_TRUE(binding.setMatrix);
    ASSERT_TRUE(SetupLightmaps(m_Settings, 1, Vector4f(1, 1, 0, 0), false, &binding));
    EXPECT_EQ(binding.textures[0], m_Textures[1]->GetInstanceID());
    EXPECT_EQ(binding.textures[1], 777);
    EXPECT_EQ(binding.textures[2], 777);
}
} // namespace render_node_tests
