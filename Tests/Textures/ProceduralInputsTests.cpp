#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/PackSubstances.h"
#include "Runtime/Textures/SubstanceSystem.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/ProceduralFixtures.h"
#include "Tools/Fixtures/TextureFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace procedural_inputs_tests
{
using namespace procedural_fixtures;

class ProceduralInputs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DestroySubstanceSystem();
        CreateSubstanceSystemWithoutWorker();
        proceduralkit::ResetKitCounters();
        m_Assets = MakeProceduralAssets({{"Marble", "marble", {{112}}}});
        Material().ResolveReferences(false);
    }
    void TearDown() override
    {
        m_Assets.DestroyAll();
        DestroySubstanceSystem();
    }

    ProceduralMaterial& Material() { return *m_Assets.materials[0]; }
    SubstanceInput& Input(const char* name) { return *Material().FindInput(name); }
    SubstanceInput& AddInput(const char* name, int32_t type, int32_t internalType, uint32_t index)
    {
        SubstanceInput input = MaterialInput(name, internalType, index, 900 + index, 0);
        input.type = type;
        input.flags = 0;
        Material().GetInputs().push_back(input);
        return Material().GetInputs().back();
    }

    CurrentTextureDevice m_Device;
    ProceduralAssets m_Assets;
};

SubstanceValue Values(float x, float y = 0)
{
    SubstanceValue value;
    value.scalar[0] = x;
    value.scalar[1] = y;
    return value;
}

TEST_F(ProceduralInputs, ValuesAreNormalisedByTheirInputsTypeAndLimits)
{
    SubstanceInput& pattern = AddInput("pattern", 7, proceduralkit::kInputInteger, 10);
    pattern.enumValues = {{2, "stripes"}, {5, "dots"}};
    AddInput("free", 7, proceduralkit::kInputInteger, 11);
    SubstanceInput& count = AddInput("count", 2, proceduralkit::kInputInteger2, 12);
    count.flags = SubstanceInput::kClamp;
    SubstanceInput& amount = AddInput("amount", 1, proceduralkit::kInputFloat, 13);
    amount.flags = SubstanceInput::kClamp;
    amount.minimum = 0.0f;
    amount.maximum = 1.0f;
    AddInput("rounded", 2, proceduralkit::kInputInteger, 14);
    struct Case
    {
        const char* name;
        float minimum, maximum;
        SubstanceValue given;
        float expected[2];
    };
    const Case cases[] = {
        {"pattern", 0, 0, Values(3), {2, 0}},    {"pattern", 0, 0, Values(5), {5, 0}},
        {"free", 0, 0, Values(41), {41, 0}},     {"count", 0, 5, Values(7.5f, -2), {5, 0}},
        {"count", 0, 10, Values(2.5f, 9), {3, 9}}, {"count", 5, 3, Values(4, 10), {5, 3}},
        {"amount", 0, 1, Values(-1), {0, 0}},     {"amount", 0, 1, Values(2), {1, 0}},
        {"rounded", 0, 0, Values(2.4f), {2, 0}}, {"rounded", 0, 0, Values(2.5f), {3, 0}},
    };
    for (const Case& c : cases)
    {
        SubstanceInput& input = Input(c.name);
        if (input.flags & SubstanceInput::kClamp && input.internalType != proceduralkit::kInputFloat)
        {
            input.minimum = c.minimum;
            input.maximum = c.maximum;
        }
        Material().SetInputValue(c.name, c.given);
        EXPECT_EQ(input.value.scalar[0], c.expected[0]) << c.name << " " << c.given.scalar[0];
        EXPECT_EQ(input.value.scalar[1], c.expected[1]) << c.name << " " << c.given.scalar[1];
    }
}

TEST_F(ProceduralInputs, OnlyRealChangesMarkAnInputChangedButATextureAlwaysDoes)
{
    Material().SetLoadingBehavior(4);
    Input("$time").flags = 0;
    Material().SetInputValue("$time", Values(0));
    EXPECT_EQ(Input("$time").flags & SubstanceInput::kChanged, 0u);
    EXPECT_FALSE(Material().HasFlag(ProceduralMaterial::kFlagCacheStale));
    Material().SetInputValue("$time", Values(0.5f));
    EXPECT_NE(Input("$time").flags & SubstanceInput::kChanged, 0u);
    EXPECT_TRUE(Material().HasFlag(ProceduralMaterial::kFlagCacheStale)) << "the disk cache no longer holds these";

    SubstanceInput& image = AddInput("image", 8, proceduralkit::kInputImage, 15);
    Material().SetInputValue("image", SubstanceValue());
    EXPECT_NE(image.flags & SubstanceInput::kChanged, 0u);
    Material().SetInputValue("missing", Values(1));
}

TEST_F(ProceduralInputs, SizeOrSeedOfAMaterialLinkedWithThemFixedRelinksAtOnce)
{
    Material().AddFlags(ProceduralMaterial::kFlagConstantSizeAndSeed);
    PackSubstances({&Material()});
    ASSERT_NE(Material().GetSubstanceHandle(), nullptr);
    const int links = proceduralkit::GetKitCounters().links;
    Material().SetInputValue("$randomseed", Values(Input("$randomseed").value.scalar[0]));
    EXPECT_FALSE(Material().HasFlag(ProceduralMaterial::kFlagConstantSizeAndSeed));
    EXPECT_EQ(proceduralkit::GetKitCounters().links, links + 1);
    EXPECT_NE(Material().GetSubstanceHandle(), nullptr);
    // Now an ordinary input, the seed is pushed with the next generation.
    std::set<uint32_t> toCompute;
    bool changed = false;
    for (SubstanceInput& input : Material().GetInputs())
        input.flags = 0;
    Input("$randomseed").flags = SubstanceInput::kChanged;
    Material().ApplyInputs(changed, false, toCompute);
    EXPECT_EQ(toCompute.count(112u), 1u);
}

TEST_F(ProceduralInputs, TimeFollowsTheAnimationRateAndIsPushedAgainWhenTimeGoesBack)
{
    Material().SetAnimationUpdateRate(100);
    struct Step
    {
        float time;
        float pushed;
    };
    for (const Step step : {Step{0.05f, 0}, Step{0.2f, 0.2f}, Step{0.25f, 0.2f}, Step{0.31f, 0.31f}, Step{0.1f, 0.1f}})
    {
        Material().UpdateAnimation(step.time);
        EXPECT_EQ(Input("$time").value.scalar[0], step.pushed) << step.time;
    }
    Material().SetAnimationUpdateRate(0);
    Material().UpdateAnimation(9);
    EXPECT_EQ(Input("$time").value.scalar[0], 0.1f);
}

TEST_F(ProceduralInputs, AGenerationWithNothingChangedComputesNothing)
{
    SubstanceSystem& system = *GetSubstanceSystem();
    PackSubstances({&Material()});
    system.QueueSubstance(Material());
    system.ProcessNextRequest();
    system.Update(false);
    ASSERT_TRUE(m_Assets.textures[0][0]->HasUploadedImage());
    proceduralkit::ResetKitCounters();
    // Naming every output is not a change by itself.
    Material().AddFlags(ProceduralMaterial::kFlagGenerateAll);
    system.QueueSubstance(Material());
    system.ProcessNextRequest();
    EXPECT_EQ(system.GetFinishedCount(), 0u);
    EXPECT_EQ(proceduralkit::GetKitCounters().computations, 0);
    Material().AddFlags(ProceduralMaterial::kFlagForceGenerate);
    system.QueueSubstance(Material());
    system.ProcessNextRequest();
    EXPECT_EQ(system.GetFinishedCount(), 1u);
    EXPECT_EQ(proceduralkit::GetKitCounters().computations, 1);
}

TEST_F(ProceduralInputs, AnUnsupportedInputTypeIsLoggedButStillNamesItsOutputs)
{
    PackSubstances({&Material()});
    SubstanceInput& text = AddInput("caption", 9, proceduralkit::kInputString, 16);
    text.flags = SubstanceInput::kChanged;
    text.AddAlteredTexture(777);
    ConsoleCapture console;
    bool changed = false;
    std::set<uint32_t> toCompute;
    Material().ApplyInputs(changed, false, toCompute);
    EXPECT_TRUE(console.Contains("unsupported substance input type"));
    EXPECT_EQ(toCompute.count(777u), 1u);
}

// The staging of image inputs as the kit asks for them.
class TextureInputs : public ProceduralInputs
{
protected:
    void SetUp() override
    {
        ProceduralInputs::SetUp();
        AddInput("image", 8, proceduralkit::kInputImage, 7);
        Material().ResolveReferences(false);
        ASSERT_EQ(Material().GetInputImages().size(), 1u);
    }

    proceduralkit::InputImageDescription Ask(int32_t format, int width = 2, int height = 2)
    {
        proceduralkit::InputImageDescription request;
        request.requestedWidth = width;
        request.requestedHeight = height;
        request.requestedFormat = static_cast<uint8_t>(format);
        request.requestedMipCount = 1;
        Material().ApplyTextureInput(7, request);
        return request;
    }
};

TEST_F(TextureInputs, ATextureIsHandedOverTopRowFirstAndWidenedForSixteenBitFormats)
{
    Texture2DPointer texture = NewFilledTexture2D(2, 2, kTexFormatRGBA32, false, "Input", 10);
    const uint8_t* stored = texture->GetRawImageData();
    Material().SetInputImageSource(0, texture.get());
    const proceduralkit::InputImageDescription rgba = Ask(0);
    ASSERT_NE(rgba.buffer, nullptr);
    EXPECT_EQ(rgba.width, 2);
    EXPECT_EQ(rgba.pixelFormat, 0);
    const auto* handed = static_cast<const uint8_t*>(rgba.buffer);
    // The texture's bottom row (stored first) comes last.
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(handed[i], stored[8 + i]) << i;
        EXPECT_EQ(handed[8 + i], stored[i]) << i;
    }
    for (const auto& [code, channels] : {std::pair{16, 4}, std::pair{24, 3}})
    {
        const proceduralkit::InputImageDescription wide = Ask(code);
        ASSERT_NE(wide.buffer, nullptr) << code;
        const auto* values = static_cast<const uint16_t*>(wide.buffer);
        for (int x = 0; x < 2 * channels; ++x)
        {
            const int column = x / channels, channel = x % channels;
            EXPECT_EQ(values[x], stored[8 + column * 4 + channel] * 257) << code << " value " << x;
        }
    }
}

TEST_F(TextureInputs, MissingAndUnreadableTexturesBecomeTransparentBlackAndOpaqueRed)
{
    const auto firstPixel = [](const proceduralkit::InputImageDescription& d) {
        const auto* p = static_cast<const uint8_t*>(d.buffer);
        return std::vector<uint8_t>(p, p + 4);
    };
    EXPECT_EQ(firstPixel(Ask(0)), (std::vector<uint8_t>{0, 0, 0, 0}));

    Texture2DPointer empty = NewTexture2D("Not in memory");
    Material().SetInputImageSource(0, empty.get());
    ConsoleCapture console;
    EXPECT_EQ(firstPixel(Ask(0)), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_TRUE(console.Contains("Incorrect ProceduralMaterial input"));
    EXPECT_TRUE(console.Contains("ProceduralMaterial: Unexpected error (Texture input is not in RAM), try a reimport"));

    EXPECT_EQ(Ask(5).buffer, nullptr);
    EXPECT_TRUE(console.Contains("Failed to push Substance texture input : unsupported format"));
    EXPECT_EQ(Ask(0, 0, 2).buffer, nullptr);
    proceduralkit::InputImageDescription unknown;
    unknown.requestedWidth = unknown.requestedHeight = 2;
    Material().ApplyTextureInput(99, unknown);
    EXPECT_EQ(unknown.buffer, nullptr);
    EXPECT_TRUE(console.Contains("Failed to push Substance texture input"));
}

TEST_F(TextureInputs, TheStagingImageIsKeptForTheSameShapeAndFreedAfterABatch)
{
    const void* first = Ask(0).buffer;
    EXPECT_EQ(Ask(0).buffer, first);
    EXPECT_NE(Material().GetInputImages()[0].staging, nullptr);
    Material().FreeInputImages();
    EXPECT_EQ(Material().GetInputImages()[0].staging, nullptr);
    EXPECT_EQ(Material().GetInputImages()[0].description.width, 2) << "the description stays";
    EXPECT_NE(Ask(0, 4, 4).buffer, nullptr);
}
} // namespace procedural_inputs_tests
