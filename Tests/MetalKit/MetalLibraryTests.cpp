// The layer's compiler checks on library sources, the error objects they hand back, and the
// depth-stencil and raster calls added for the render states.
#include "Kits/Metal/MetalCommandBuffer.h"
#include "Kits/Metal/MetalCommandEncoders.h"
#include "Kits/Metal/MetalDebugLayer.h"
#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalFrameworkBundle.h"
#include "Kits/Metal/MetalPipeline.h"
#include "Kits/Metal/MetalRenderPass.h"
#include "Kits/Metal/MetalTexture.h"

#include <gtest/gtest.h>

namespace MetalLibraryTests
{
TEST(MetalLibrarySource, TheChecksFindTheFirstFaultWithItsPlace)
{
    const struct
    {
        const char* name;
        std::string source;
        std::string problem; // start of the answer; empty when the source passes
    } rows[] = {
        {"a stage function", "vertex float4 main0(uint id [[vertex_id]]) { return float4(0); }\n", ""},
        {"brackets in comments and strings do not count",
         "// {\n/* ( */ fragment half4 f() { const char* s = \"}\"; return half4(1); }", ""},
        {"a kernel", "kernel void k() {}", ""},
        {"unclosed brace", "vertex float4 v() {\n  return float4(0);\n", "1:19: error: '{' is never closed"},
        {"wrong closer", "fragment half4 f() { return half4(1]; }", "1:36: error: expected ')'"},
        {"extra closer", "fragment half4 f() { }\n}", "2:1: error: extraneous closing '}'"},
        {"unterminated comment", "vertex float4 v() {}\n /* open", "2:2: error: unterminated /* comment"},
        {"unterminated string", "vertex float4 v() { \"abc\n }", "1:21: error: missing terminating \" character"},
        {"empty", " \n\t", "1:1: error: empty program"},
        {"no stage function", "float4 helper() { return float4(0); }", "1:38: error: no vertex, fragment or kernel"},
        {"qualifier only inside a body", "float4 helper() { int vertex = 0; }", "1:36: error: no vertex"},
        {"a null character", std::string("vertex float4 v() {}\0", 21), "1:21: error: null character"},
    };
    for (const auto& row : rows)
    {
        const std::string problem = MetalCheckLibrarySource(row.source);
        if (row.problem.empty())
            EXPECT_EQ(problem, "") << row.name;
        else
            EXPECT_EQ(problem.rfind(row.problem, 0), 0u) << row.name << ": " << problem;
    }
}

TEST(MetalLibrarySource, ARejectedSourceGivesAnErrorObjectAndIsCounted)
{
    const size_t live = MetalLiveObjectCount();
    MTLDevice* device = new MTLDevice("Test GPU", MTLTimelineMode::CompleteAtCommit);
    const uint64_t before = MetalLibraryCompileCount();
    MTLCompileError* error = nullptr;
    EXPECT_EQ(device->newLibraryWithSource("vertex float4 v() {", &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->localizedDescription().value_or("none"), "Compilation failed");
    EXPECT_EQ(error->localizedFailureReason().value_or("none"), "program_source:1:19: error: '{' is never closed");
    MetalRelease(error);

    MTLLibrary* library = device->newLibraryWithSource("vertex float4 v() { return float4(0); }", &error);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(error, nullptr);
    MTLFunction* function = library->newFunctionWithName("v");
    EXPECT_NE(function, nullptr);
    EXPECT_EQ(library->newFunctionWithName("w"), nullptr);
    EXPECT_EQ(MetalLibraryCompileCount(), before + 2);
    MetalRelease(function);
    MetalRelease(library);
    MetalRelease(device);
    EXPECT_EQ(MetalLiveObjectCount(), live) << MetalDescribeLiveObjects();
}

TEST(MetalDepthStencil, StatesKeepTheDescriptorsLabelAndStencilFaces)
{
    const size_t live = MetalLiveObjectCount();
    MTLDevice* device = new MTLDevice("Test GPU", MTLTimelineMode::CompleteAtCommit);
    MTLFrameworkBundle* bundle = MTLLoadFrameworkBundle(kMetalFrameworkPath);
    MTLDepthStencilDescriptor* descriptor =
        MTLFrameworkBundle::Alloc<MTLDepthStencilDescriptor>(bundle->classNamed("MTLDepthStencilDescriptor"));
    MTLStencilDescriptor* stencil =
        MTLFrameworkBundle::Alloc<MTLStencilDescriptor>(bundle->classNamed("MTLStencilDescriptor"));
    ASSERT_NE(descriptor, nullptr);
    ASSERT_NE(stencil, nullptr);
    stencil->settings.stencilCompareFunction = MTLCompareFunction::Equal;
    descriptor->setBackFaceStencil(stencil);
    descriptor->setLabel("DepthState_#4");
    MTLDepthStencilState* state = device->newDepthStencilStateWithDescriptor(descriptor);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->label(), "DepthState_#4");
    EXPECT_FALSE(state->settings().hasFrontFaceStencil);
    EXPECT_TRUE(state->settings().hasBackFaceStencil);
    EXPECT_EQ(state->settings().backFaceStencil.stencilCompareFunction, MTLCompareFunction::Equal);
    for (MTLObject* object : {static_cast<MTLObject*>(state), static_cast<MTLObject*>(stencil),
                              static_cast<MTLObject*>(descriptor), static_cast<MTLObject*>(bundle),
                              static_cast<MTLObject*>(device)})
        MetalRelease(object);
    EXPECT_EQ(MetalLiveObjectCount(), live) << MetalDescribeLiveObjects();
}

TEST(MetalRasterCalls, WindingAndFillModeAreRecordedAndOutOfRangeValuesReported)
{
    MetalSetPrintValidationErrors(false);
    MetalClearValidationErrors();
    const size_t live = MetalLiveObjectCount();
    MTLDevice* device = new MTLDevice("Test GPU", MTLTimelineMode::CompleteAtCommit);
    MTLCommandQueue* queue = device->newCommandQueue();
    MTLCommandBuffer* buffer = queue->commandBuffer();
    MTLRenderPassDescriptor* pass = new MTLRenderPassDescriptor();
    MTLRenderCommandEncoder* encoder = buffer->renderCommandEncoderWithDescriptor(pass);
    ASSERT_NE(encoder, nullptr);
    encoder->setCullMode(MTLCullMode::Front);
    encoder->setFrontFacingWinding(MTLWinding::CounterClockwise);
    encoder->setTriangleFillMode(MTLTriangleFillMode::Lines);
    encoder->setFrontFacingWinding(static_cast<MTLWinding>(5));
    encoder->endEncoding();
    buffer->commit();
    std::vector<MTLCommandKind> kinds;
    for (const MTLCommandRecord& record : buffer->records())
        kinds.push_back(record.kind);
    const std::vector<MTLCommandKind> expected = {MTLCommandKind::BeginRenderPass, MTLCommandKind::SetCullMode,
                                                  MTLCommandKind::SetFrontFacingWinding,
                                                  MTLCommandKind::SetTriangleFillMode, MTLCommandKind::EndRenderPass,
                                                  MTLCommandKind::Commit};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(buffer->records()[2].index, 1u);
    ASSERT_EQ(MetalValidationErrors().size(), 1u);
    EXPECT_EQ(MetalValidationErrors()[0], "setFrontFacingWinding: value 5 out of range");
    MetalClearValidationErrors();
    MetalSetPrintValidationErrors(true);
    for (MTLObject* object : {static_cast<MTLObject*>(encoder), static_cast<MTLObject*>(pass),
                              static_cast<MTLObject*>(buffer), static_cast<MTLObject*>(queue),
                              static_cast<MTLObject*>(device)})
        MetalRelease(object);
    EXPECT_EQ(MetalLiveObjectCount(), live) << MetalDescribeLiveObjects();
}
} // namespace MetalLibraryTests
