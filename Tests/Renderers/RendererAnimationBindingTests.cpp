#include "Runtime/Renderers/BlendshapePropertyBinding.h"
#include "Runtime/Renderers/RendererAnimationBinding.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Tests/Renderers/SkinnedMeshFixtures.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace renderer_animation_binding_tests
{
using Binding = RendererMaterialAnimationBinding;

TEST(RendererMaterialAnimationBinding, AttributesParseIntoPropertyComponentAndKind)
{
    struct Case
    {
        const char* attribute;
        bool reference;
        bool parses;
        const char* property;
        uint32_t component;
        uint32_t kind;
    };
    const Case cases[] = {
        {"material._EmissionColor.g", false, true, "_EmissionColor", 1, Binding::kColorComponent},
        {"material._Color.a", false, true, "_Color", 3, Binding::kColorComponent},
        {"material._Glossiness", false, true, "_Glossiness", 0, Binding::kFloat},
        {"material._MainTex_ST.z", false, true, "_MainTex_ST", 2, Binding::kVectorComponent},
        {"material._Color.rg", false, false, "", 0, 0},
        {"material._Color.q", false, false, "", 0, 0},
        {"material._Color.", false, false, "", 0, 0},
        {"material._Glossiness", true, false, "", 0, 0},
        {"materials._Glossiness", false, false, "", 0, 0},
    };
    RendererMaterialAnimationBinding binding;
    for (const Case& row : cases)
    {
        GenericBinding parsed;
        EXPECT_EQ(binding.ParseAttribute(row.attribute, row.reference, parsed), row.parses) << row.attribute;
        if (row.parses)
        {
            EXPECT_EQ(parsed.attribute, Binding::Attribute(ComputePropertyNameHash(row.property), row.component, row.kind))
                << row.attribute;
        }
    }
}

TEST(RendererAnimationBindingSlots, MaterialSlotPathsParseForReferenceCurvesOnly)
{
    struct Case
    {
        const char* attribute;
        bool reference;
        bool parses;
        uint32_t slot;
    };
    const Case cases[] = {
        {"m_Materials.Array.data[2]", true, true, 2},
        {"m_Materials.Array.data[0]", true, true, 0},
        {"m_Materials.Array.data[2]", false, false, 0},
        {"m_Materials.Array.data[-1]", true, false, 0},
        {"m_Materials.Array.data[x]", true, false, 0},
        {"m_Materials.Array.data[3", true, false, 0},
        {"", true, false, 0},
    };
    RendererAnimationBinding binding;
    for (const Case& row : cases)
    {
        GenericBinding parsed;
        EXPECT_EQ(binding.ParseAttribute(row.attribute, row.reference, parsed), row.parses) << row.attribute;
        if (row.parses)
        {
            EXPECT_EQ(parsed.attribute, row.slot);
        }
    }
}

class RendererBindingTest : public SkinnedRendererTest
{
protected:
    Material* MakeMaterial()
    {
        Material* material = Make<Material>();
        return material;
    }
    // Binds an attribute text to the renderer as the animation binding cache does.
    CurveTarget BindAttribute(IAnimationBinding& binding, Renderer& renderer, const char* attribute, bool reference,
                              int32_t* result = nullptr)
    {
        GenericBinding generic;
        EXPECT_TRUE(binding.ParseAttribute(attribute, reference, generic)) << attribute;
        CurveTarget target{0, 22, &binding, &renderer};
        const int32_t bound = binding.Bind(renderer, generic, target);
        if (result != nullptr)
            *result = bound;
        return target;
    }
};

TEST_F(RendererBindingTest, WrittenValuesGoToThePropertyBlockAndReadsFallBackToTheMaterials)
{
    const int32_t glossiness = FastPropertyName::FromString("_Glossiness");
    const int32_t emission = FastPropertyName::FromString("_EmissionColor");
    Mesh* mesh = Keep(NewSkinnedMesh(StripGeometry(), StripSkin(), StripBindPoses()));
    SkinnedMeshRenderer* renderer = MakeSkinnedObject(mesh);
    Material* first = MakeMaterial();
    Material* second = MakeMaterial();
    second->SetFloat(glossiness, 0.25f);
    second->SetColor(emission, ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    renderer->SetMaterialCount(2);
    renderer->SetMaterialPPtr(0, PPtr<Material>(first));
    renderer->SetMaterialPPtr(1, PPtr<Material>(second));

    RendererMaterialAnimationBinding binding;
    int32_t result = 0;
    const CurveTarget gloss = BindAttribute(binding, *renderer, "material._Glossiness", false, &result);
    EXPECT_EQ(result, kBoundTypeFloat);
    EXPECT_EQ(gloss.address & Binding::kPropertyMask, static_cast<uint32_t>(glossiness));
    const CurveTarget green = BindAttribute(binding, *renderer, "material._EmissionColor.g", false);
    EXPECT_EQ(green.address >> 28, (Binding::kColorComponent << 2) | 1u);

    // Unanimated: the first material with the property answers.
    EXPECT_FLOAT_EQ(binding.ReadFloat(gloss), 0.25f);
    EXPECT_FLOAT_EQ(binding.ReadFloat(green), 0.2f);
    EXPECT_FALSE(renderer->HasPropertyBlock());

    binding.WriteFloat(gloss, 0.75f);
    binding.WriteFloat(green, 0.5f);
    EXPECT_FLOAT_EQ(binding.ReadFloat(gloss), 0.75f);
    EXPECT_FLOAT_EQ(binding.ReadFloat(green), 0.5f);
    EXPECT_FLOAT_EQ(second->GetFloat(glossiness), 0.25f);
    ASSERT_NE(renderer->GetCustomProperties(), nullptr);
    EXPECT_EQ(renderer->GetCustomProperties()->recordCount, 2);
    EXPECT_NE(renderer->GetCustomPropertiesHash(), 0u);

    // A colour component written into the float entry is refused.
    ConsoleCapture console;
    CurveTarget clash = green;
    clash.address = Binding::Attribute(static_cast<uint32_t>(glossiness), 1, Binding::kColorComponent);
    binding.WriteFloat(clash, 9.0f);
    EXPECT_TRUE(console.Contains("The material property is different from already stored property."));
    EXPECT_FLOAT_EQ(binding.ReadFloat(gloss), 0.75f);
}

TEST_F(RendererBindingTest, MaterialSlotCurvesDriveOnlyTheirSlot)
{
    Mesh* mesh = Keep(NewSkinnedMesh(StripGeometry(), StripSkin(), StripBindPoses()));
    SkinnedMeshRenderer* renderer = MakeSkinnedObject(mesh);
    renderer->SetMaterialCount(3);
    RendererAnimationBinding binding;
    int32_t result = 0;
    const CurveTarget slot = BindAttribute(binding, *renderer, "m_Materials.Array.data[2]", true, &result);
    EXPECT_EQ(result, 21);
    binding.WriteReference(slot, -808);
    EXPECT_EQ(binding.ReadReference(slot), -808);
    EXPECT_TRUE(renderer->GetMaterial(0).IsNull());
    EXPECT_TRUE(renderer->GetMaterial(1).IsNull());
    renderer->SetMaterialCount(2);
    binding.WriteReference(slot, -810);
    EXPECT_EQ(binding.ReadReference(slot), 0);
    EXPECT_EQ(renderer->GetMaterialCount(), 2);
}

TEST_F(RendererBindingTest, BlendShapeNamesAndWeightPathsConvertBothWays)
{
    BlendShapeData shapes;
    for (const char* name : {"Smile", "Blink", "Frown"})
    {
        MeshBlendShapeChannel channel;
        channel.name = name;
        channel.nameHash = ComputeBlendShapeNameHash(name);
        shapes.channels.push_back(channel);
    }
    Mesh* mesh = Keep(NewSkinnedMesh(QuadGeometry(), {}, {}, shapes));
    SkinnedMeshRenderer* renderer = MakeSkinnedObject(mesh);
    BlendshapePropertyBinding binding;
    for (int32_t channel = 0; channel < 3; ++channel)
    {
        const std::string path = "m_BlendShapeWeights.Array.data[" + std::to_string(channel) + "]";
        const std::string attribute = binding.AttributeFromPropertyPath(*renderer, path);
        EXPECT_EQ(attribute, "blendShape." + shapes.channels[static_cast<size_t>(channel)].name);
        int32_t result = 0;
        const CurveTarget target = BindAttribute(binding, *renderer, attribute.c_str(), false, &result);
        EXPECT_EQ(result, kBoundTypeFloat);
        EXPECT_EQ(target.address, static_cast<uint64_t>(channel));
        EXPECT_EQ(binding.PropertyPathFromAttribute(GenericBinding{}, target), path);
        binding.WriteFloat(target, 10.0f * static_cast<float>(channel + 1));
        EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(static_cast<uint32_t>(channel)), 10.0f * static_cast<float>(channel + 1));
        EXPECT_FLOAT_EQ(binding.ReadFloat(target), 10.0f * static_cast<float>(channel + 1));
    }
    EXPECT_EQ(binding.AttributeFromPropertyPath(*renderer, "m_BlendShapeWeights.Array.data[3]"), "");
    EXPECT_EQ(binding.AttributeFromPropertyPath(*renderer, "m_Materials.Array.data[0]"), "");
    int32_t result = 0;
    BindAttribute(binding, *renderer, "blendShape.Grin", false, &result);
    EXPECT_EQ(result, -1);
    GenericBinding reference;
    EXPECT_FALSE(binding.ParseAttribute("blendShape.Smile", true, reference));
    EXPECT_EQ(shapes.FindChannelByName("Blink"), 1);
    EXPECT_EQ(shapes.FindChannelByName("blink"), -1);
    EXPECT_EQ(shapes.GetChannelName(-1), "");
}

} // namespace renderer_animation_binding_tests
