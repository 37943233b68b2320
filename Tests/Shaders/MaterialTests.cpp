#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Tools/Fixtures/TransferSample.h"
#include "Tests/Shaders/ShaderTestShaders.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
int32_t MaterialPropertyID(const char* name)
{
    return FastPropertyName::FromString(name);
}

std::vector<uint8_t> Bytes(const BlockMemoryCacheWriter& memory)
{
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    return bytes;
}

uint64_t ReadBytes(Material& material, std::vector<uint8_t>& bytes)
{
    uint8_t* block = bytes.data();
    // One block holding all the bytes; block sizes are whole words.
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(bytes.size()), (bytes.size() / 4 + 1) * 4);
    return ReadFromSource(material, source, bytes.size());
}

class MaterialTest : public testing::Test
{
protected:
    void SetUp() override
    {
        shader = objects.Make<Shader>();
        shader->SetDefinition(ShaderTestShaders::TintedTexture());
        texture = objects.Make<Texture2D>();
        CreateBuiltinErrorShader();
    }

    MadeObjects objects;
    Shader* shader = nullptr;
    Texture2D* texture = nullptr;
};

TEST_F(MaterialTest, WrittenAndReadBackKeepsEveryValue)
{
    Material* material = objects.Make<Material>();
    material->SetShader(shader);
    material->SetTexture(MaterialPropertyID("_MainTex"), texture);
    material->SetTextureScale(MaterialPropertyID("_MainTex"), {2.0f, 3.0f});
    material->SetTextureOffset(MaterialPropertyID("_MainTex"), {0.25f, 0.5f});
    material->SetFloat(MaterialPropertyID("_Cutoff"), 0.75f);
    material->SetColor(MaterialPropertyID("_Color"), ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    material->EnableKeyword("MATERIALTEST_ON");
    material->EnableKeyword("POINT");
    material->SetCustomRenderQueue(2100);

    BlockMemoryCacheWriter memory(kMemTempAlloc);
    WriteToMemory(*material, memory);
    std::vector<uint8_t> bytes = Bytes(memory);

    Material* copy = objects.Make<Material>();
    EXPECT_EQ(ReadBytes(*copy, bytes), bytes.size());
    EXPECT_EQ(copy->GetShader(), shader);
    EXPECT_EQ(copy->GetTexture(MaterialPropertyID("_MainTex")), texture);
    EXPECT_EQ(copy->GetTextureScale(MaterialPropertyID("_MainTex")).x, 2.0f);
    EXPECT_EQ(copy->GetTextureScale(MaterialPropertyID("_MainTex")).y, 3.0f);
    EXPECT_EQ(copy->GetTextureOffset(MaterialPropertyID("_MainTex")).x, 0.25f);
    EXPECT_EQ(copy->GetTextureOffset(MaterialPropertyID("_MainTex")).y, 0.5f);
    EXPECT_EQ(copy->GetFloat(MaterialPropertyID("_Cutoff")), 0.75f);
    const ColorRGBAf color = copy->GetColor(MaterialPropertyID("_Color"));
    EXPECT_EQ(color.r, 0.1f);
    EXPECT_EQ(color.a, 0.4f);
    EXPECT_TRUE(copy->GetShaderKeywords().IsEnabled(FindShaderKeyword("MATERIALTEST_ON")));
    EXPECT_TRUE(copy->GetShaderKeywords().IsEnabled(kKeywordPoint));
    EXPECT_EQ(copy->GetCustomRenderQueue(), 2100);
    EXPECT_EQ(copy->GetRenderQueue(), 2100);

    // The sheet the passes read: defaults, then the saved values, tiling in "_MainTex_ST".
    const ShaderPropertySheet& sheet = copy->GetProperties();
    EXPECT_EQ(*sheet.FindFloat(MaterialPropertyID("_Cutoff")), 0.75f);
    const float* st = sheet.FindVector(MaterialPropertyID("_MainTex_ST"));
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st[0], 2.0f);
    EXPECT_EQ(st[3], 0.5f);

    // A read that runs out of data leaves the material as reset, also the fields read before.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    Material* truncated = objects.Make<Material>();
    ReadBytes(*truncated, cut);
    EXPECT_EQ(truncated->GetFloat(MaterialPropertyID("_Cutoff")), 0.0f);
    EXPECT_EQ(truncated->GetCustomRenderQueue(), -1);
    EXPECT_EQ(truncated->GetShader(), GetBuiltinErrorShader());
    EXPECT_TRUE(truncated->GetSavedProperties().m_TexEnvs.empty());
}

TEST_F(MaterialTest, WithoutAShaderItAnswersTheErrorShader)
{
    Material* material = objects.Make<Material>();
    ASSERT_NE(GetBuiltinErrorShader(), nullptr);
    EXPECT_EQ(material->GetShader(), GetBuiltinErrorShader());
    EXPECT_EQ(material->GetShaderIfExists(), nullptr);
    // A shader reference to an object that is not a shader is no shader either.
    material->SetShader(reinterpret_cast<Shader*>(texture));
    EXPECT_EQ(material->GetShader(), GetBuiltinErrorShader());
    EXPECT_EQ(material->GetPassCount(), 1);
    EXPECT_EQ(material->GetRenderQueue(), 2000);
}

TEST_F(MaterialTest, ColoursAreStoredAsGivenAndHeldLinearInTheSheet)
{
    for (const bool linear : {false, true})
    {
        SetLinearColorSpace(linear);
        Material* material = objects.Make<Material>();
        material->SetShader(shader);
        material->GetProperties();
        const ColorRGBAf given(0.5f, 0.25f, 0.75f, 0.5f);
        material->SetColor(MaterialPropertyID("_Color"), given);
        const ColorRGBAf back = material->GetColor(MaterialPropertyID("_Color"));
        EXPECT_EQ(back.r, given.r) << "linear " << linear;
        EXPECT_EQ(back.b, given.b) << "linear " << linear;
        const float* inSheet = material->GetProperties().FindVector(MaterialPropertyID("_Color"));
        EXPECT_FLOAT_EQ(inSheet[0], linear ? GammaToLinearSpace(0.5f) : 0.5f);
        EXPECT_EQ(inSheet[3], 0.5f);

        material->SetVectorComponent(MaterialPropertyID("_Color"), 1, 1.0f);
        EXPECT_EQ(material->GetColor(MaterialPropertyID("_Color")).g, 1.0f);
        EXPECT_EQ(material->GetColor(MaterialPropertyID("_Color")).r, 0.5f) << "the other components stay";
    }
    SetLinearColorSpace(false);
}

TEST_F(MaterialTest, CreationCopiesAndInstances)
{
    Material* made = Material::CreateWithShader(shader, 13);
    ASSERT_NE(made, nullptr);
    objects.Adopt(made);
    EXPECT_EQ(made->GetName(), shader->GetName());
    EXPECT_EQ(made->GetHideFlags(), 13);
    EXPECT_TRUE(made->IsPropertySheetBuilt());
    EXPECT_TRUE(made->HasProperty(MaterialPropertyID("_Color")));
    EXPECT_FALSE(made->HasProperty(MaterialPropertyID("_NotDeclaredAnywhere")));
    EXPECT_EQ(made->GetRenderQueue(), 3005) << "Transparent+5";
    EXPECT_EQ(made->GetTag("RenderType", false, "none"), "Tinted");
    EXPECT_EQ(made->GetTag("NoSuchTag", true, "none"), "none");
    made->SetFloat(MaterialPropertyID("_Cutoff"), 0.125f);

    Material* copy = Material::CreateFromMaterial(*made, 0);
    objects.Adopt(copy);
    EXPECT_EQ(copy->GetShader(), shader);
    EXPECT_EQ(copy->GetFloat(MaterialPropertyID("_Cutoff")), 0.125f);

    Material* target = objects.Make<Material>();
    target->CopyPropertiesFrom(*made);
    EXPECT_EQ(target->GetFloat(MaterialPropertyID("_Cutoff")), 0.125f);

    Texture2D* owner = objects.Make<Texture2D>();
    Material* instance = Material::GetInstantiatedMaterial(made, *owner, 0);
    objects.Adopt(instance);
    EXPECT_NE(instance, made);
    EXPECT_EQ(instance->GetName(), made->GetName() + " (Instance)");
    EXPECT_EQ(Material::GetInstantiatedMaterial(instance, *owner, 0), instance) << "already owned";
}

TEST_F(MaterialTest, ShaderQueriesTagsPathsAndDependencies)
{
    Shader* addPass = objects.Make<Shader>();
    ShaderDefinition addDefinition;
    addDefinition.name = "Hidden/Test Add Pass";
    addPass->SetDefinition(addDefinition);

    EXPECT_EQ(shader->GetSubShaderCount(), 1);
    EXPECT_EQ(shader->GetActiveSubShaderIndex(), 0);
    EXPECT_EQ(shader->GetPassCount(), 3);
    EXPECT_TRUE(shader->IsSupported());
    SubShader& subShader = shader->GetSubShader(0);
    EXPECT_EQ(subShader.GetPass(1).GetLightMode(), ShaderLightMode::ForwardBase);
    EXPECT_EQ(shader->GetSubShaderForRenderPath(ShaderRenderPath::Forward), 0);
    EXPECT_EQ(shader->GetSubShaderForRenderPath(ShaderRenderPath::Deferred), -1);
    EXPECT_EQ(shader->GetShadowCasterPass(0), &subShader.GetPass(2));
    EXPECT_EQ(shader->GetShadowCasterPass(1), nullptr);
    const int32_t renderType = FindShaderTag("RenderType");
    EXPECT_EQ(GetShaderTagName(shader->GetTagValue(renderType, true)), "Tinted");
    EXPECT_EQ(shader->FindSubShaderWithTag(renderType, FindOrAddShaderTag("Tinted")), 0);
    EXPECT_EQ(shader->FindSubShaderWithTag(renderType, FindOrAddShaderTag("Opaque")), -1);
    EXPECT_EQ(shader->GetDependency("AddPassShader"), addPass);
    EXPECT_EQ(shader->GetDependency("BaseMapShader"), nullptr);

    const struct
    {
        const char* text;
        int queue;
    } queues[] = {{"Geometry", 2000}, {"AlphaTest+1", 2451}, {"Background-5", 995}, {"overlay", 4000},
                  {"3100", 3100},     {"Nonsense", -1},      {"Geometry+x", -1}};
    for (const auto& row : queues)
        EXPECT_EQ(ParseShaderQueue(row.text), row.queue) << row.text;
}

TEST_F(MaterialTest, ScriptMapperFindsByNameThenFormerNamesThenNull)
{
    Shader* diffuse = objects.Make<Shader>();
    ShaderDefinition definition;
    definition.name = "Diffuse";
    diffuse->SetDefinition(definition);
    ScriptMapper* mapper = objects.Make<ScriptMapper>();
    mapper->AddShader("Mapped/Name", shader);

    EXPECT_EQ(mapper->FindShader("Mapped/Name"), shader);
    EXPECT_EQ(mapper->FindShader("Test/Tinted Texture"), shader) << "a loaded shader by its own name";
    EXPECT_EQ(mapper->FindShader("Diffuse"), diffuse);
    EXPECT_EQ(mapper->FindShader("Diffuse Fast"), diffuse) << "the former name";
    EXPECT_EQ(mapper->FindShader("No Such Shader"), nullptr);
    EXPECT_EQ(FindShaderByName("Diffuse Fast"), diffuse);
}

Shader* g_BuiltinDepthShader = nullptr;
std::vector<std::string> g_BuiltinLookups;

// The built-in resources hold a single depth shader, without its text (as the data tool writes
// them), which awakening fills from the file name.
Shader* LookUpBuiltinDepthShader(const char* fileName)
{
    g_BuiltinLookups.emplace_back(fileName);
    return std::string(fileName) == "Camera-DepthTexture.shader" ? g_BuiltinDepthShader : nullptr;
}

TEST_F(MaterialTest, ANameNoLoadedShaderHasIsLookedUpAmongTheBuiltInShadersByTheirOwnNames)
{
    EXPECT_EQ(FindShaderByName("Hidden/Camera-DepthTexture"), nullptr) << "no built-in resources";
    g_BuiltinDepthShader = objects.Make<Shader>();
    g_BuiltinDepthShader->SetName("Camera-DepthTexture.shader");
    g_BuiltinLookups.clear();
    SetBuiltinShaderLookup(&LookUpBuiltinDepthShader);

    Shader* found = FindShaderByName("Hidden/Camera-DepthTexture");
    EXPECT_EQ(found, g_BuiltinDepthShader);
    EXPECT_EQ(g_BuiltinLookups, std::vector<std::string>{"Camera-DepthTexture.shader"}) << "by its file name only";
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetShaderName(), "Hidden/Camera-DepthTexture") << "awakened from its text";
    EXPECT_EQ(FindShaderByName("Hidden/Camera-DepthNormalTexture"), nullptr) << "not in these resources";
    EXPECT_EQ(FindShaderByName("Camera-DepthTexture"), nullptr) << "a file name is not a shader name";
    g_BuiltinLookups.clear();
    EXPECT_EQ(FindShaderByName("Hidden/No Such Shader"), nullptr);
    EXPECT_TRUE(g_BuiltinLookups.empty()) << "a name no built-in shader has asks the resources nothing";
    SetBuiltinShaderLookup(nullptr);
}
} // namespace
