// Vertex descriptors of the Metal device: one per layout, the default attribute for inputs the
// vertex data lacks, the format table, and the attribute order of fixed-function inputs.
#include "Kits/Metal/MetalBuffer.h"
#include "Kits/Metal/MetalPipeline.h"
#include "Runtime/Gfx/Metal/VertexDescriptorCacheMetal.h"
#include "Tests/Gfx/Metal/MetalDrawFixture.h"

namespace VertexDescriptorCacheMetalTests
{
const MTLVertexDescriptorSettings& SettingsOf(const VertexDescriptorEntryMetal* entry)
{
    return entry->descriptor->settings;
}

TEST(VertexFormatsMetal, ChannelFormatsAndDimensionsMapToMetalFormats)
{
    const struct
    {
        VertexChannelFormat format;
        int dimension;
        uint32_t expected;
    } cases[] = {
        {VertexChannelFormat::Float, 1, MTLVertexFormatFloat},   {VertexChannelFormat::Float, 4, MTLVertexFormatFloat4},
        {VertexChannelFormat::Float, 5, MTLVertexFormatInvalid}, {VertexChannelFormat::Float16, 1, MTLVertexFormatInvalid},
        {VertexChannelFormat::Float16, 2, MTLVertexFormatHalf2}, {VertexChannelFormat::Float16, 4, MTLVertexFormatHalf4},
        {VertexChannelFormat::Color, 1, MTLVertexFormatUChar4Normalized},
        {VertexChannelFormat::Color, 4, MTLVertexFormatUChar4Normalized},
        {VertexChannelFormat::Byte, 1, MTLVertexFormatInvalid},  {VertexChannelFormat::Byte, 3, MTLVertexFormatUChar3},
    };
    for (const auto& row : cases)
        EXPECT_EQ(MetalVertexFormat(static_cast<int>(row.format), row.dimension), row.expected)
            << int(row.format) << " x " << row.dimension;
    EXPECT_EQ(MetalVertexFormat(7, 4), MTLVertexFormatInvalid);
}

TEST_F(MetalDrawTest, IdenticalLayoutsShareOneDescriptor)
{
    const QuadMeshFixture mesh(1, true);
    VertexDescriptorCacheMetal& cache = Device().GetVertexDescriptorCache();
    const ShaderChannelMap channels = PositionAndColorInputs();
    const VertexDescriptorEntryMetal* first = Device().GetVertexDescriptor(channels, mesh.data.channels, 16);
    const VertexDescriptorEntryMetal* second = Device().GetVertexDescriptor(PositionAndColorInputs(), mesh.data.channels, 16);
    EXPECT_EQ(first, second);
    const VertexDescriptorEntryMetal* otherStride = Device().GetVertexDescriptor(channels, mesh.data.channels, 20);
    EXPECT_NE(first, otherStride);
    EXPECT_EQ(cache.GetDescriptorCount(), 2u);
    // Position then colour, read from stream 0 at buffer 1 with the mesh's stride.
    const MTLVertexDescriptorSettings& settings = SettingsOf(first);
    EXPECT_EQ(settings.attributes[0].format, MTLVertexFormatFloat3);
    EXPECT_EQ(settings.attributes[0].bufferIndex, 1u);
    EXPECT_EQ(settings.attributes[1].format, MTLVertexFormatUChar4Normalized);
    EXPECT_EQ(settings.attributes[1].offset, 12u);
    EXPECT_EQ(settings.layouts[1].stride, 16u);
    EXPECT_EQ(settings.layouts[1].stepFunction, MTLVertexStepFunction::PerVertex);
    EXPECT_EQ(settings.layoutMask, 1u << 1);
    EXPECT_FALSE(first->needsDefaultAttribute);
}

TEST_F(MetalDrawTest, AMeshWithoutColoursReadsColourFromTheDefaultAttribute)
{
    const QuadMeshFixture mesh(1, false);
    MetalVBO& vbo = UploadMesh(mesh);
    BeginShellFrame();
    BindProgramPass();
    vbo.DrawIndexRange(PositionAndColorInputs(), 0, 4, GfxPrimitiveType::Quads, 0, 4);
    const VertexDescriptorEntryMetal* entry = Device().GetLastPipelineKey().layout;
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->needsDefaultAttribute);
    const MTLVertexDescriptorSettings& settings = SettingsOf(entry);
    EXPECT_EQ(settings.attributes[1].format, MTLVertexFormatFloat4);
    EXPECT_EQ(settings.attributes[1].bufferIndex, 5u);
    EXPECT_EQ(settings.attributes[1].offset, 0u);
    EXPECT_EQ(settings.layouts[5].stride, 16u);
    EXPECT_EQ(settings.layouts[5].stepFunction, MTLVertexStepFunction::Constant);
    EXPECT_EQ(settings.layouts[5].stepRate, 0u);
    bool boundDefault = false;
    for (const MTLCommandRecord& record : Records(MTLCommandKind::SetVertexBuffer))
        boundDefault = boundDefault || (record.index == 5 && record.object == Device().GetDefaultAttributeBuffer());
    EXPECT_TRUE(boundDefault);
    const auto* ones = static_cast<const float*>(Device().GetDefaultAttributeBuffer()->contents());
    EXPECT_EQ(std::vector<float>(ones, ones + 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_TRUE(Device().GetMeshHasVertexColor()) << "the program reads colour from the colour channel";
    EndShellFrame();
}

TEST_F(MetalDrawTest, FixedFunctionInputsAreNumberedInTheGeneratedProgramsOrder)
{
    // Every channel in stream 0 in channel order: position, normal, colour, coordinates 0, 1.
    ChannelInfo channels[kShaderChannelCount] = {{0, 0, 0, 3}, {0, 12, 0, 3}, {0, 24, 2, 1}, {0, 28, 0, 2}, {0, 36, 0, 2}};
    ShaderChannelMap map;
    for (int channel = 0; channel < 5; ++channel)
        map.Bind(channel, StandardInputForChannel(channel));
    const MTLVertexDescriptorSettings& settings = SettingsOf(Device().GetVertexDescriptor(map, channels, 44));
    const uint64_t expectedOffsets[5] = {0, 24, 12, 28, 36}; // position, colour, normal, stage 0, stage 1
    for (int attribute = 0; attribute < 5; ++attribute)
        EXPECT_EQ(settings.attributes[attribute].offset, expectedOffsets[attribute]) << attribute;
    EXPECT_EQ(settings.attributeMask, 31u);

    // Programs of attribute inputs only: input 13 + i is attribute i.
    ShaderChannelMap attributes;
    attributes.Bind(1, 13);
    attributes.Bind(0, 14);
    const MTLVertexDescriptorSettings& plain = SettingsOf(Device().GetVertexDescriptor(attributes, channels, 44));
    EXPECT_EQ(plain.attributes[0].offset, 12u);
    EXPECT_EQ(plain.attributes[1].offset, 0u);

    // A stage that generates from the normal (sphere map) reads the normal channel.
    Device().SetTextureTransform(0, TextureDimension::Tex2D, 1, true, nullptr);
    ShaderChannelMap positionOnly;
    positionOnly.Bind(0, 1);
    const MTLVertexDescriptorSettings& generated = SettingsOf(Device().GetVertexDescriptor(positionOnly, channels, 44));
    EXPECT_EQ(generated.attributeMask, 3u);
    EXPECT_EQ(generated.attributes[1].offset, 12u);
    EXPECT_EQ(generated.attributes[1].format, MTLVertexFormatFloat3);
}

TEST_F(MetalDrawTest, TheImmediateVertexIsSeventySixBytesInBufferOne)
{
    const MTLVertexDescriptorSettings& settings = SettingsOf(Device().GetImmediateVertexDescriptor(0, 1u | 4u | 8u));
    EXPECT_EQ(settings.attributeMask, 7u);
    const struct
    {
        uint32_t format;
        uint64_t offset;
    } expected[] = {{MTLVertexFormatFloat3, 0}, {MTLVertexFormatUChar4Normalized, 24}, {MTLVertexFormatFloat3, 28}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(settings.attributes[i].format, expected[i].format) << i;
        EXPECT_EQ(settings.attributes[i].offset, expected[i].offset) << i;
        EXPECT_EQ(settings.attributes[i].bufferIndex, 1u) << i;
    }
    EXPECT_EQ(settings.layouts[1].stride, 76u);
    const VertexDescriptorEntryMetal* tangents = Device().GetImmediateVertexDescriptor(2, 1u | 32u);
    EXPECT_TRUE(tangents->needsDefaultAttribute);
    EXPECT_EQ(SettingsOf(tangents).attributes[3].bufferIndex, 5u);
    EXPECT_EQ(SettingsOf(tangents).attributes[2].offset, 40u);
}

// The immediate vertex is read in the order its program declares its inputs: the generated
// fixed-function program takes position, colour, normal; a pass program its attributes.
TEST_F(MetalDrawTest, TheImmediateVertexFollowsItsProgramsInputOrder)
{
    const struct
    {
        const char* what;
        const VertexDescriptorEntryMetal* entry;
        std::vector<std::pair<uint32_t, uint64_t>> attributes; // format, offset
    } cases[] = {
        {"fixed function", Device().GetImmediateVertexDescriptor(0, 1u | 2u | 4u),
         {{MTLVertexFormatFloat3, 0}, {MTLVertexFormatUChar4Normalized, 24}, {MTLVertexFormatFloat3, 12}}},
        {"pass program", nullptr,
         {{MTLVertexFormatFloat3, 28}, {MTLVertexFormatFloat3, 0}, {MTLVertexFormatUChar4Normalized, 24},
          {MTLVertexFormatFloat3, 12}}},
    };
    ShaderChannelMap program;
    program.Bind(static_cast<int>(ShaderChannel::TexCoord0), 13);
    program.Bind(static_cast<int>(ShaderChannel::Vertex), 14);
    program.Bind(static_cast<int>(ShaderChannel::Color), 15);
    program.Bind(static_cast<int>(ShaderChannel::Normal), 16);
    const VertexDescriptorEntryMetal* programEntry = Device().GetImmediateVertexDescriptor(0, 1u | 2u | 4u, &program);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const MTLVertexDescriptorSettings& settings = SettingsOf(c.entry != nullptr ? c.entry : programEntry);
        EXPECT_EQ(settings.attributeMask, (1u << c.attributes.size()) - 1);
        for (size_t i = 0; i < c.attributes.size(); ++i)
        {
            EXPECT_EQ(settings.attributes[i].format, c.attributes[i].first) << i;
            EXPECT_EQ(settings.attributes[i].offset, c.attributes[i].second) << i;
        }
    }
}
} // namespace VertexDescriptorCacheMetalTests
