// A quad drawn into the back buffer through a pass of the shader system's Metal texts, as the
// encoder saw it: the pipeline, depth-stencil, raster, buffer and texture calls in a text log
// compared with the stored one (KESTO_UPDATE_GOLDEN_LOGS=1 writes it anew).
#include "Kits/Metal/MetalPipeline.h"
#include "Kits/Metal/MetalTexture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Tests/Gfx/Metal/MetalDrawFixture.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace MetalDrawLogTests
{
// Objects by label, or by kind and order of first appearance when they have none.
class ObjectNames
{
public:
    std::string Name(const MTLObject* object)
    {
        if (object == nullptr)
            return "null";
        if (!object->label().empty())
            return "'" + object->label() + "'";
        auto found = m_Names.find(object);
        if (found != m_Names.end())
            return found->second;
        const std::string name = std::string(object->className()) + "#" + std::to_string(++m_Counts[object->className()]);
        m_Names.emplace(object, name);
        return name;
    }

private:
    std::map<const MTLObject*, std::string> m_Names;
    std::map<std::string, int> m_Counts;
};

std::string DescribePipeline(const MTLRenderPipelineSettings& settings)
{
    std::ostringstream text;
    text << "  functions " << settings.vertexFunction << " / " << settings.fragmentFunction << ", depth "
         << settings.depthAttachmentPixelFormat << ", stencil " << settings.stencilAttachmentPixelFormat << ", samples "
         << settings.sampleCount << "\n";
    for (int i = 0; i < MTLRenderPipelineSettings::kColorAttachmentCount; ++i)
    {
        const MTLRenderPipelineColorAttachment& color = settings.colorAttachments[i];
        if (color.pixelFormat == MTLPixelFormatInvalid)
            continue;
        text << "  colour " << i << ": format " << color.pixelFormat << ", blending " << color.blendingEnabled
             << ", factors " << int(color.sourceRGBBlendFactor) << " " << int(color.destinationRGBBlendFactor) << " "
             << int(color.sourceAlphaBlendFactor) << " " << int(color.destinationAlphaBlendFactor) << ", operations "
             << int(color.rgbBlendOperation) << " " << int(color.alphaBlendOperation) << ", mask " << color.writeMask
             << "\n";
    }
    const MTLVertexDescriptorSettings& vertex = settings.vertexDescriptor;
    for (uint32_t i = 0; i < MTLVertexDescriptorSettings::kAttributeCount; ++i)
        if (vertex.attributeMask & (1u << i))
            text << "  attribute " << i << ": format " << vertex.attributes[i].format << " at "
                 << vertex.attributes[i].offset << " of buffer " << vertex.attributes[i].bufferIndex << "\n";
    for (uint32_t i = 0; i < MTLVertexDescriptorSettings::kLayoutCount; ++i)
        if (vertex.layoutMask & (1u << i))
            text << "  layout " << i << ": stride " << vertex.layouts[i].stride << ", step "
                 << int(vertex.layouts[i].stepFunction) << " rate " << vertex.layouts[i].stepRate << "\n";
    return text.str();
}

std::string DrawLog(const std::vector<MTLCommandRecord>& records)
{
    ObjectNames names;
    std::ostringstream log;
    for (const MTLCommandRecord& record : records)
    {
        switch (record.kind)
        {
        case MTLCommandKind::SetRenderPipelineState:
            log << "setRenderPipelineState " << names.Name(record.object) << "\n"
                << DescribePipeline(static_cast<const MTLRenderPipelineState*>(record.object)->settings());
            break;
        case MTLCommandKind::SetDepthStencilState:
        {
            const auto* state = static_cast<const MTLDepthStencilState*>(record.object);
            log << "setDepthStencilState " << names.Name(record.object) << ": compare "
                << int(state->settings().depthCompareFunction) << ", write " << state->settings().depthWriteEnabled
                << "\n";
            break;
        }
        case MTLCommandKind::SetStencilReference: log << "setStencilReferenceValue " << record.index << "\n"; break;
        case MTLCommandKind::SetCullMode: log << "setCullMode " << record.index << "\n"; break;
        case MTLCommandKind::SetFrontFacingWinding: log << "setFrontFacingWinding " << record.index << "\n"; break;
        case MTLCommandKind::SetTriangleFillMode: log << "setTriangleFillMode " << record.index << "\n"; break;
        case MTLCommandKind::SetDepthBias:
            log << "setDepthBias " << record.viewport.originX << " " << record.viewport.originY << "\n";
            break;
        case MTLCommandKind::SetVertexBuffer:
        case MTLCommandKind::SetFragmentBuffer:
            log << (record.kind == MTLCommandKind::SetVertexBuffer ? "setVertexBuffer " : "setFragmentBuffer ")
                << names.Name(record.object) << " offset " << record.offset << " index " << record.index << "\n";
            break;
        case MTLCommandKind::SetVertexTexture:
        case MTLCommandKind::SetFragmentTexture:
        case MTLCommandKind::SetVertexSamplerState:
        case MTLCommandKind::SetFragmentSamplerState:
        {
            const char* kinds[] = {"setVertexTexture ", "setFragmentTexture ", "setVertexSamplerState ",
                                   "setFragmentSamplerState "};
            log << kinds[int(record.kind) - int(MTLCommandKind::SetVertexTexture)] << names.Name(record.object)
                << " index " << record.index << "\n";
            break;
        }
        case MTLCommandKind::DrawIndexedPrimitives:
            log << "drawIndexedPrimitives " << int(record.primitive) << " count " << record.count << " from "
                << names.Name(record.object) << " offset " << record.offset << "\n";
            break;
        case MTLCommandKind::DrawPrimitives:
            log << "drawPrimitives " << int(record.primitive) << " start " << record.offset << " count "
                << record.count << "\n";
            break;
        default: break;
        }
    }
    return log.str();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST_F(MetalDrawTest, AQuadThroughAPassOfMetalTextsLeavesTheStoredLog)
{
    const uint8_t texel[4] = {255, 255, 255, 255};
    Device().UploadTexture2D(7, TextureDimension::Tex2D, texel, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0);
    Device().SetTextureName(7, "QuadTexture");
    const QuadMeshFixture mesh(1, true);
    MetalVBO& vbo = UploadMesh(mesh);

    BeginShellFrame();
    Device().SetViewport(0, 0, kScreenWidth, kScreenHeight);
    // The pass: alpha blending, depth test without writing, back faces culled.
    GfxBlendState blend;
    blend.srcBlend = 5;
    blend.dstBlend = 10;
    GfxDepthState depth;
    depth.depthWrite = false;
    GfxRasterState raster;
    raster.cullMode = 2;
    Device().SetBlendState(Device().CreateBlendState(blend), 0.0f);
    Device().SetDepthState(Device().CreateDepthState(depth));
    Device().SetRasterState(Device().CreateRasterState(raster));
    BindProgramPass();
    // The renderer's texture for this draw, as a property override: the ID in the value's bits.
    const int32_t id = 7;
    float overrideValue[1][4] = {};
    std::memcpy(overrideValue[0], &id, sizeof(id));
    const uint32_t descriptors[3] = {static_cast<uint32_t>(FastPropertyName::FromString("_MainTex")),
                                     uint32_t(TextureDimension::Tex2D) << 16 | 1u << 8 | 1, 0};
    MaterialPropertyBlock block;
    block.values = overrideValue;
    block.valueCount = 1;
    block.descriptors = descriptors;
    block.descriptorCount = 3;
    Device().SetMaterialProperties(block);
    vbo.DrawIndexRange(PositionAndColorInputs(), 0, 4, GfxPrimitiveType::Quads, 0, 4);
    const std::string log = DrawLog(EndShellFrame());

    const std::string path = std::string(KESTO_METAL_GOLDEN_LOGS) + "/QuadThroughMetalPass.log";
    if (std::getenv("KESTO_UPDATE_GOLDEN_LOGS") != nullptr)
        std::ofstream(path) << log;
    EXPECT_EQ(log, ReadFile(path)) << "the log drawn:\n" << log;
}
} // namespace MetalDrawLogTests
