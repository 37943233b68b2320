// The forward and vertex-lit loops on the recording device: which passes draw, in which order,
// how draws share pass set-ups and batches, and where the custom queue renderers run.
#include "Runtime/Camera/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderQueueSortKeys.h"
#include "Runtime/Camera/VertexLitRenderLoop.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Tests/Camera/RenderLoopFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace render_loop_tests
{
using Log = std::vector<std::string>;
constexpr int32_t kForward = 1;
constexpr int32_t kVertexLit = 0;
// The loop's first call on an opaque range clears the camera's colour and depth.
const std::string kClear = "Clear 7";

constexpr int32_t kAlways = 0, kVertex = 1, kVertexLM = 2, kVertexLMRGBM = 3, kForwardBase = 4, kForwardAdd = 5,
                  kShadowCaster = 8;

TEST(RenderLoopPassSelection, TheLoopsDrawThePassesOfTheirOwnLightModes)
{
    struct Row
    {
        int32_t mode;
        bool lightmapped, rgbm, fallback, additive;
        uint32_t required, enabled;
        bool forward;
    };
    const Row rows[] = {
        // The vertex-lit fallback: "ALWAYS" and the vertex pass of the lightmap state.
        {kAlways, false, false, true, false, 0, 0, true},
        {kVertex, false, false, true, false, 0, 0, true},
        {kVertex, true, false, true, false, 0, 0, false},
        {kVertexLM, true, false, true, false, 0, 0, true},
        {kVertexLM, true, true, true, false, 0, 0, false},
        {kVertexLMRGBM, true, true, true, false, 0, 0, true},
        {kVertexLMRGBM, true, false, true, false, 0, 0, false},
        {kVertexLM, false, false, true, false, 0, 0, false},
        {kForwardBase, false, false, true, true, 0, 0, false},
        // A forward subshader: "ALWAYS", "FORWARDBASE", and "FORWARDADD" with additive lights.
        {kAlways, false, false, false, false, 0, 0, true},
        {kForwardBase, true, false, false, false, 0, 0, true},
        {kForwardAdd, false, false, false, false, 0, 0, false},
        {kForwardAdd, false, false, false, true, 0, 0, true},
        {kVertex, false, false, false, true, 0, 0, false},
        {kShadowCaster, false, false, false, true, 0, 0, false},
        // Soft vegetation (option bit 0) required.
        {kForwardBase, false, false, false, false, 1, 0, false},
        {kForwardBase, false, false, false, false, 1, 1, true},
        {kAlways, false, false, true, false, 1, 0, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "mode " << row.mode << " lightmapped " << row.lightmapped << " rgbm "
                                        << row.rgbm << " fallback " << row.fallback << " additive " << row.additive
                                        << " required " << row.required << " enabled " << row.enabled);
        EXPECT_EQ(IsForwardPassEnabled(row.enabled, row.required, row.mode, row.lightmapped, row.rgbm, row.fallback,
                                       row.additive),
                  row.forward);
        // The vertex-lit loop follows the fallback's rule whatever the subshader.
        if (row.fallback)
        {
            EXPECT_EQ(IsVertexLitPassEnabled(row.enabled, row.required, row.mode, row.lightmapped, row.rgbm),
                      row.forward);
        }
    }
}

class RenderLoopDrawTest : public RenderLoopTest
{
protected:
    void Restart()
    {
        m_Renderers.clear();
        m_Positions.clear();
        m_Lights.clear();
    }
};

TEST_F(RenderLoopDrawTest, EachObjectDrawsThePassesItsSubshaderAndStateSelect)
{
    Shader* forward = MakeShader("", {{"Always", 1}, {"ForwardBase", 2}, {"ForwardAdd", 3}, {"ShadowCaster", 4}});
    Shader* vertexLit = MakeShader("", {{"Vertex", 5}, {"VertexLM", 6}, {"VertexLMRGBM", 7}});
    Shader* vegetation = MakeShader("", {{"", 8}}, "\"RequireOptions\" = \"SoftVegetation\" ");
    Shader* prePassOnly = MakeShader("", {{"PrePassBase", 9}});
    Shader* unlit = MakeShader("", {{"", 10}});
    struct Row
    {
        const char* what;
        Shader* shader;
        int32_t path;
        int32_t lightmapIndex;
        bool rgbm;
        bool softVegetation;
        bool pointLight;
        Log expected;
    };
    const Row rows[] = {
        {"forward subshader, no additive light", forward, kForward, -1, false, false, false,
         {kClear, "pass 1", "draw A", "pass 2", "draw A"}},
        {"forward subshader, an additive point light", forward, kForward, -1, false, false, true,
         {kClear, "pass 1", "draw A", "pass 2", "draw A", "pass 3", "draw A"}},
        {"vertex-lit fallback, unlightmapped", vertexLit, kForward, -1, false, false, false, {kClear, "pass 5", "draw A"}},
        {"vertex-lit fallback, lightmapped", vertexLit, kForward, 0, false, false, false, {kClear, "pass 6", "draw A"}},
        {"vertex-lit fallback, RGBM lightmaps", vertexLit, kForward, 0, true, false, false, {kClear, "pass 7", "draw A"}},
        {"soft vegetation off", vegetation, kForward, -1, false, false, false, {kClear}},
        {"soft vegetation on", vegetation, kForward, -1, false, true, false, {kClear, "pass 8", "draw A"}},
        {"no forward or vertex-lit subshader", prePassOnly, kForward, -1, false, false, false, {kClear}},
        {"unlit subshader on the forward path", unlit, kForward, -1, false, false, false, {kClear, "pass 10", "draw A"}},
        // The vertex-lit loop needs the lightmap itself: an index past the list draws "VERTEX".
        {"vertex-lit path, index past the lightmaps", vertexLit, kVertexLit, 3, false, false, false,
         {kClear, "pass 5", "draw A"}},
        {"vertex-lit path, no vertex-lit subshader", prePassOnly, kVertexLit, -1, false, false, false, {kClear}},
        {"vertex-lit path, unlit subshader", unlit, kVertexLit, -1, false, false, false, {kClear, "pass 10", "draw A"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Restart();
        GetRGBMLightmapCapability() = RGBMLightmapCapability{row.rgbm ? 3 : 0, row.rgbm};
        Quality().softVegetation = row.softVegetation;
        Quality().pixelLightCount = 1;
        // An object whose entry draws nothing comes first: the later ones still find their entries.
        AddObject("Skipped", {MakeMaterial(prePassOnly)}, 4.0f);
        AddObject("A", {MakeMaterial(row.shader)}, 5.0f).SetLightmapIndex(row.lightmapIndex);
        std::vector<std::vector<int32_t>> lights;
        if (row.pointLight)
        {
            AddLight("Point", kLightPoint, Vector3f(0.0f, 0.0f, 4.0f), Rectf(0.25f, 0.25f, 0.5f, 0.5f));
            lights = {{}, {0}};
        }
        EXPECT_EQ(Render(row.path, Cull(lights)), row.expected);
    }
    GetRGBMLightmapCapability() = RGBMLightmapCapability{};
}

TEST_F(RenderLoopDrawTest, SortingLayerAndOrderComeBeforeTheQueue)
{
    for (int32_t path : {kForward, kVertexLit})
    {
        SCOPED_TRACE(path);
        Restart();
        // Layer 1 at queue 1000 after layer 0 at queue 2000; order 1 after order 0 likewise.
        AddObject("LayerOne", {MakeMaterial(MakeShader("", {{"", 1}}), 1000)}, 5.0f).SetSortingKey(1);
        AddObject("LayerZero", {MakeMaterial(MakeShader("", {{"", 2}}), 2000)}, 5.0f);
        AddObject("OrderOne", {MakeMaterial(MakeShader("", {{"", 3}}), 1000)}, 5.0f).SetSortingKey(1 << 16);
        EXPECT_EQ(Render(path, Cull()),
                  (Log{kClear, "pass 2", "draw LayerZero", "pass 3", "draw OrderOne", "pass 1", "draw LayerOne"}));
    }
}

TEST_F(RenderLoopDrawTest, OpaqueDrawsNearToFarAndTransparentFarToNear)
{
    for (int32_t path : {kForward, kVertexLit})
    {
        SCOPED_TRACE(path);
        Restart();
        Material* opaque = MakeMaterial(MakeShader("", {{"", 1}}));
        Material* transparent = MakeMaterial(MakeShader("Tags { \"Queue\" = \"Transparent\" }", {{"", 2}}));
        AddObject("OpaqueFar", {opaque}, 9.0f);
        AddObject("OpaqueNear", {opaque}, 3.0f);
        AddObject("OpaqueMiddle", {opaque}, 6.0f);
        AddObject("GlassNear", {transparent}, 2.0f);
        AddObject("GlassFar", {transparent}, 8.0f);
        EXPECT_EQ(Render(path, Cull()), (Log{kClear, "pass 1", "batch OpaqueNear,OpaqueMiddle,OpaqueFar", "pass 2",
                                             "batch GlassFar,GlassNear"}));
        // The next frame starts from this frame's order: the objects that moved still find
        // their places.
        m_Positions = {1.0f, 3.0f, 6.0f, 10.0f, 8.0f};
        EXPECT_EQ(Render(path, Cull()), (Log{kClear, "pass 1", "batch OpaqueFar,OpaqueNear,OpaqueMiddle", "pass 2",
                                             "batch GlassNear,GlassFar"}));
    }
}

TEST_F(RenderLoopDrawTest, ForwardOrdersStaticBatchKeysDescendingAndShadersFirst)
{
    // One subshader for both paths: the forward loop draws its base pass, the vertex-lit loop its
    // vertex pass.
    Shader* one = MakeShader("", {{"ForwardBase", 1}, {"Vertex", 2}});
    Shader* two = MakeShader("", {{"ForwardBase", 3}, {"Vertex", 4}});
    const bool oneIsLow = one->GetInstanceID() < two->GetInstanceID();
    Shader* low = oneIsLow ? one : two;
    Shader* high = oneIsLow ? two : one;
    // The lower shader's material has the higher instance ID: shader and material orders disagree.
    Material* first = MakeMaterial(nullptr);
    Material* second = MakeMaterial(nullptr);
    const bool firstIsHigher = first->GetInstanceID() > second->GetInstanceID();
    Material* onLow = firstIsHigher ? first : second;
    Material* onHigh = firstIsHigher ? second : first;
    onLow->SetShader(low);
    onHigh->SetShader(high);
    const std::string lowBase = oneIsLow ? "pass 1" : "pass 3", lowVertex = oneIsLow ? "pass 2" : "pass 4";
    const std::string highBase = oneIsLow ? "pass 3" : "pass 1", highVertex = oneIsLow ? "pass 4" : "pass 2";
    struct Row
    {
        int32_t path;
        Log expected;
    };
    const Row rows[] = {
        {kForward, {kClear, lowBase, "batch KeyTwo,KeyOne,OnLow", highBase, "draw OnHigh"}},
        {kVertexLit, {kClear, highVertex, "draw OnHigh", lowVertex, "batch OnLow,KeyOne,KeyTwo"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.path);
        Restart();
        AddObject("KeyOne", {onLow}, 5.0f).staticBatchKey = 1;
        AddObject("KeyTwo", {onLow}, 5.0f).staticBatchKey = 2;
        AddObject("OnHigh", {onHigh}, 5.0f);
        AddObject("OnLow", {onLow}, 5.0f);
        EXPECT_EQ(Render(row.path, Cull()), row.expected);
    }
}

TEST_F(RenderLoopDrawTest, EqualStatesShareOneSetUpAndMultiPassObjectsNeverBatch)
{
    Shader* twoPasses = MakeShader("", {{"", 1}, {"", 2}});
    Material* material = MakeMaterial(twoPasses);
    struct Row
    {
        const char* what;
        int32_t path;
        uintptr_t staticKey;
        bool batchable;
        Log expected;
    };
    const Row rows[] = {
        {"forward: one set-up per pass, a batch per object", kForward, 0, true,
         {kClear, "pass 1", "draw A", "draw B", "pass 2", "draw A", "draw B"}},
        {"vertex-lit: the pass set up again for every draw", kVertexLit, 0, true,
         {kClear, "pass 1", "draw A", "pass 1", "draw B", "pass 2", "draw A", "pass 2", "draw B"}},
        {"forward, statically batched", kForward, 7, true, {kClear, "pass 1", "batch A,B", "pass 2", "batch A,B"}},
        {"vertex-lit, statically batched", kVertexLit, 7, true, {kClear, "pass 1", "batch A,B", "pass 2", "batch A,B"}},
        {"renderers that do not batch draw at once", kForward, 7, false,
         {kClear, "pass 1", "draw A", "draw B", "pass 2", "draw A", "draw B"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Restart();
        for (const char* name : {"A", "B"})
        {
            auto& renderer = AddObject(name, {material}, name[0] == 'A' ? 4.0f : 5.0f);
            renderer.staticBatchKey = row.staticKey;
            renderer.SetBatches(row.batchable);
        }
        EXPECT_EQ(Render(row.path, Cull()), row.expected);
    }
}

// A run of equal state longer than the room a batch first has draws as one batch in order.
TEST_F(RenderLoopDrawTest, ALongRunOfEqualStateIsOneBatch)
{
    Material* material = MakeMaterial(MakeShader("", {{"", 1}}));
    std::string batch = "batch ";
    for (int i = 0; i < 300; ++i)
    {
        const std::string name = "O" + std::to_string(i);
        AddObject(name, {material}, 3.0f + static_cast<float>(i) * 0.01f);
        batch += (i == 0 ? "" : ",") + name;
    }
    for (int32_t path : {kForward, kVertexLit})
    {
        SCOPED_TRACE(path == kForward ? "forward" : "vertex-lit");
        EXPECT_EQ(Render(path, Cull()), (Log{kClear, "pass 1", batch}));
    }
}

// Logs the batch with the scale the device holds as it draws, then resets it as the mesh batch
// does when it is done.
void LogBatchAndScale(const BatchInstance* instances, size_t count, const MaterialPass& pass)
{
    render_loop_fixture::LogBatch(instances, count, pass);
    GfxDevice& device = *GetCurrentGfxDevice();
    char scale[32];
    std::snprintf(scale, sizeof(scale), " at %.7g", static_cast<double>(device.GetBuiltinParamValues().scale[3]));
    render_loop_fixture::Log()->back() += scale;
    device.SetBuiltinScale(1.0f);
}

// The loops set an object's scale only when the device may not hold it: a batch still draws
// with its last object's (within the tolerance that lets them share it), also after the batch
// before it changed the device's.
TEST_F(RenderLoopDrawTest, BatchesDrawWithTheirLastObjectsScale)
{
    Material* first = MakeMaterial(MakeShader("", {{"", 1}}));
    Material* second = MakeMaterial(MakeShader("", {{"", 2}}));
    for (int32_t path : {kForward, kVertexLit})
    {
        SCOPED_TRACE(path == kForward ? "forward" : "vertex-lit");
        Restart();
        SetRendererBatchRoutine(BatchRendererKind::Mesh, &LogBatchAndScale);
        AddObject("A", {first}, 4.0f);
        AddObject("B", {first}, 5.0f);
        AddObject("C", {second}, 6.0f);
        AddObject("D", {second}, 7.0f);
        CullResults& results = Cull();
        const float scales[] = {0.5f, 0.5f, 0.5f + 4e-7f, 0.5f};
        for (size_t i = 0; i < 4; ++i)
            results.GetVisibleNodes()[i].inverseScale = scales[i];
        EXPECT_EQ(Render(path, results),
                  (Log{kClear, "pass 2", "batch C,D at 0.5", "pass 1", "batch A,B at 0.5"}));
    }
    SetRendererBatchRoutine(BatchRendererKind::Mesh, &render_loop_fixture::LogBatch);
}

// A frame after a renderer changed through its setters draws as that change asks, also where the
// loops reuse what they found the frame before (the order, the runs of equal state, each
// renderer's pass selection and fields): each row changes B between two frames of one camera,
// and the next frame draws as the one after the change.
TEST_F(RenderLoopDrawTest, ARendererChangedBetweenFramesDrawsAsChangedInTheNextFrame)
{
    Shader* one = MakeShader("", {{"", 1}});
    const std::string oneText = one->GetScriptText();
    Material* first = MakeMaterial(one);
    Material* second = MakeMaterial(MakeShader("", {{"", 2}}));
    Shader* third = MakeShader("", {{"", 3}});
    const float color[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    const CustomPropertyRecord records[] = {{FastPropertyName::FromString("_Color"), 1, 4, 0}};
    const CustomPropertyBlock block{records, 1, color, 4};
    struct Row
    {
        const char* what;
        std::function<void()> change;
        Log expected;
    };
    const Row rows[] = {
        {"nothing changed", [] {}, {kClear, "pass 1", "batch A,B,C,D"}},
        // Materials (and their shaders, made in the same order) sort by instance ID before distance.
        {"another material", [&] { m_Renderers[1]->SetMaterials({second}); },
         second->GetInstanceID() < first->GetInstanceID()
             ? Log{kClear, "pass 2", "draw B", "pass 1", "batch A,C,D"}
             : Log{kClear, "pass 1", "batch A,C,D", "pass 2", "draw B"}},
        // The objects' entries point to the material's new shader, but the renderers are the same.
        {"the material's shader", [&] { first->SetShader(third); }, {kClear, "pass 3", "batch A,B,C,D"}},
        // The same shader object read from new text: its one pass no longer draws on either
        // path, so an object drawing what was selected before would show "pass 4".
        {"its shader read again from new text",
         [&] {
             EXPECT_TRUE(one->ParseText("Shader \"Loop again\" { SubShader { Pass { Tags { \"LightMode\" = "
                                        "\"ShadowCaster\" } Color (0.04, 0, 0, 1) } } }"));
         },
         {kClear}},
        // Lightmap index 0 sorts before "none" (255), also before distance.
        {"a lightmap", [&] { m_Renderers[1]->SetLightmapIndex(0); },
         {kClear, "pass 1", "draw B", "pass 1", "batch A,C,D"}},
        {"lightmap tiling", [&] { m_Renderers[1]->SetLightmapTilingOffset(Vector4f(2.0f, 2.0f, 0.0f, 0.0f)); },
         {kClear, "pass 1", "draw A", "pass 1", "draw B", "pass 1", "batch C,D"}},
        {"a property block", [&] { m_Renderers[1]->SetCustomProperties(&block); },
         {kClear, "pass 1", "draw A", "pass 1", "draw B", "pass 1", "batch C,D"}},
        // C's kind changes with it: C joins no batch, and D starts one of its own.
        {"stops batching", [&] { m_Renderers[2]->SetBatches(false); }, {kClear, "pass 1", "batch A,B", "draw C", "draw D"}},
        {"a later sorting layer", [&] { m_Renderers[1]->SetSortingKey(1); }, {kClear, "pass 1", "batch A,C,D,B"}},
        {"a later sorting order", [&] { m_Renderers[1]->SetSortingKey(1 << 16); }, {kClear, "pass 1", "batch A,C,D,B"}},
        {"moved behind the others", [&] { m_Positions[1] = 10.0f; }, {kClear, "pass 1", "batch A,C,D,B"}},
        {"disabled or destroyed: culled no more",
         [&] {
             m_Renderers.erase(m_Renderers.begin() + 1);
             m_Positions.erase(m_Positions.begin() + 1);
         },
         {kClear, "pass 1", "batch A,C,D"}},
    };
    for (int32_t path : {kForward, kVertexLit})
    {
        for (const Row& row : rows)
        {
            SCOPED_TRACE(testing::Message() << (path == kForward ? "forward: " : "vertex-lit: ") << row.what);
            Restart();
            EXPECT_TRUE(one->ParseText(oneText));
            first->SetShader(one);
            for (const char* name : {"A", "B", "C", "D"})
                AddObject(name, {first}, static_cast<float>(3 + (name[0] - 'A')));
            // Twice: the first frame prepares the shader for the device, so only from the
            // second on do the loops draw what they kept of the frame before.
            EXPECT_EQ(Render(path, Cull()), (Log{kClear, "pass 1", "batch A,B,C,D"}));
            EXPECT_EQ(Render(path, Cull()), (Log{kClear, "pass 1", "batch A,B,C,D"}));
            row.change();
            EXPECT_EQ(Render(path, Cull()), row.expected);
            EXPECT_EQ(Render(path, Cull()), row.expected);
        }
    }
}

// What the loops found for an object holds only under the options it was found with: soft
// vegetation and RGBM lightmaps turned on or off between frames draw as the new setting asks
// from the next frame on, for the same renderers and shaders.
TEST_F(RenderLoopDrawTest, AnOptionChangedBetweenFramesDrawsAsChangedInTheNextFrame)
{
    Material* vegetation = MakeMaterial(MakeShader("", {{"", 8}}, "\"RequireOptions\" = \"SoftVegetation\" "));
    Material* lightmapped = MakeMaterial(MakeShader("", {{"Vertex", 5}, {"VertexLM", 6}, {"VertexLMRGBM", 7}}));
    for (int32_t path : {kForward, kVertexLit})
    {
        SCOPED_TRACE(path == kForward ? "forward" : "vertex-lit");
        Restart();
        Quality().softVegetation = false;
        GetRGBMLightmapCapability() = RGBMLightmapCapability{0, false};
        AddObject("A", {vegetation}, 4.0f);
        AddObject("B", {lightmapped}, 5.0f).SetLightmapIndex(0);
        // One option changes at a time; each state is drawn twice.
        const std::pair<bool, bool> states[] = {{false, false}, {true, false}, {true, true}, {false, true}, {false, false}};
        for (const auto& [softVegetation, rgbm] : states)
        {
            SCOPED_TRACE(testing::Message() << "soft vegetation " << softVegetation << " rgbm " << rgbm);
            Quality().softVegetation = softVegetation;
            GetRGBMLightmapCapability() = RGBMLightmapCapability{rgbm ? 3 : 0, rgbm};
            // B's lightmap index sorts it first. The vertex-lit loop draws lightmapped passes only
            // with the lightmap itself, which this scene lacks.
            Log expected{kClear, path == kVertexLit ? "pass 5" : rgbm ? "pass 7" : "pass 6", "draw B"};
            if (softVegetation)
                expected.insert(expected.end(), {"pass 8", "draw A"});
            EXPECT_EQ(Render(path, Cull()), expected);
            EXPECT_EQ(Render(path, Cull()), expected);
        }
    }
    Quality().softVegetation = false;
    GetRGBMLightmapCapability() = RGBMLightmapCapability{};
}

TEST_F(RenderLoopDrawTest, DrawsAfterThePrePassAreSeparateBatchesWithOneSetUp)
{
    Material* material = MakeMaterial(MakeShader("", {{"ForwardBase", 1}}));
    AddObject("A", {material}, 4.0f);
    AddObject("B", {material}, 5.0f);
    AddObject("C", {material}, 6.0f).staticBatchKey = 3;
    CullResults& results = Cull();
    CameraRenderLoop& loop = m_Camera->GetRenderLoop();
    loop.Prepare(false, false);
    loop.BuildQueues(results);
    // The statically batched object sorts first (its key descends before the others' 0); its
    // state equals theirs, so in the forward path's own call all three share one batch.
    m_Device.calls.clear();
    loop.RunForward(loop.GetOpaqueQueue(), true, false, false);
    EXPECT_EQ(Filtered(), (Log{"pass 1", "batch C,A,B"}));
    m_Device.calls.clear();
    loop.RunForward(loop.GetOpaqueQueue(), true, true, false);
    EXPECT_EQ(Filtered(), (Log{"pass 1", "draw C", "draw A", "draw B"}));
}

TEST_F(RenderLoopDrawTest, AdditivePassesDrawAtOnceScissoredToLocalLights)
{
    Quality().pixelLightCount = 4;
    Material* material = MakeMaterial(MakeShader("", {{"ForwardBase", 1}, {"ForwardAdd", 2}}));
    AddLight("Sun", kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    AddLight("Moon", kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    AddLight("Lamp", kLightPoint, Vector3f(0.0f, 0.0f, 4.0f), Rectf(0.5f, 0.0f, 0.5f, 0.25f));
    AddObject("A", {material}, 4.0f);
    AddObject("B", {material}, 5.0f);
    // A is lit by both suns (one main, one additive) and the lamp; B by the sun alone.
    const Log log = Render(kForward, Cull({{0, 1, 2}, {0}}), true);
    // Base passes of different light records do not batch; each additive pass draws at once
    // (the two additive lights in importance order), the lamp's inside its screen rectangle
    // (set before its pass). The camera's clear scissors its own rectangle; each range's end
    // restores the scissor that was in force.
    const Log start{"scissor 0 0 640 480", "Clear 7", "scissor off", "pass 1", "draw A", "pass 1", "draw B"};
    const Log sun{"pass 2", "draw A"};
    const Log lamp{"scissor 320 0 320 120", "pass 2", "draw A", "scissor off"};
    const Log end{"scissor off", "scissor off"};
    auto join = [](std::initializer_list<Log> parts) {
        Log all;
        for (const Log& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    EXPECT_TRUE(log == join({start, sun, lamp, end}) || log == join({start, lamp, sun, end}))
        << testing::PrintToString(log);
}

// Objects of one material in a row under the same additive light draw with the pass the first
// set up; an object's own properties set it up for itself and the one after it.
TEST_F(RenderLoopDrawTest, AdditivePassesOfOneLightInARowShareTheirSetUp)
{
    Quality().pixelLightCount = 4;
    Material* material = MakeMaterial(MakeShader("", {{"ForwardBase", 1}, {"ForwardAdd", 2}}));
    AddLight("Sun", kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    AddLight("Lamp", kLightPoint, Vector3f(0.0f, 0.0f, 4.0f), Rectf(0.5f, 0.0f, 0.5f, 0.25f));
    const float color[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    const CustomPropertyRecord records[] = {{FastPropertyName::FromString("_Color"), 1, 4, 0}};
    const CustomPropertyBlock block{records, 1, color, 4};
    for (const char* name : {"A", "B", "C", "D"})
        AddObject(name, {material}, static_cast<float>(3 + (name[0] - 'A')));
    m_Renderers[2]->SetCustomProperties(&block);
    // The base passes share one set-up but draw apart, as multi-pass objects do; C's own
    // properties set its base pass up again, and D's after it.
    const Log base{"scissor 0 0 640 480", "Clear 7", "scissor off", "pass 1", "draw A", "draw B", "pass 1", "draw C",
                   "pass 1", "draw D"};
    const Log additive{"scissor 320 0 320 120", "pass 2", "draw A", "scissor off", "scissor 320 0 320 120", "draw B",
                       "scissor off", "scissor 320 0 320 120", "pass 2", "draw C", "scissor off",
                       "scissor 320 0 320 120", "pass 2", "draw D", "scissor off", "scissor off", "scissor off"};
    Log expected = base;
    expected.insert(expected.end(), additive.begin(), additive.end());
    EXPECT_EQ(Render(kForward, Cull({{0, 1}, {0, 1}, {0, 1}, {0, 1}}), true), expected);
}

TEST_F(RenderLoopDrawTest, CustomRenderersRunWhereTheWalkReachesTheirQueue)
{
    Material* opaque = MakeMaterial(MakeShader("", {{"", 1}}));
    Material* early = MakeMaterial(MakeShader("Tags { \"Queue\" = \"Transparent\" }", {{"", 2}}), 2800);
    Material* late = MakeMaterial(MakeShader("Tags { \"Queue\" = \"Transparent\" }", {{"", 3}}), 3100);
    AddCustom("AtTransparentStart", 2501);
    AddCustom("At3000", 3000);
    AddCustom("AlsoAt3000", 3000);
    AddCustom("Overlay", 5000);
    struct Row
    {
        const char* what;
        bool withLate;
        Log expected;
    };
    const Row rows[] = {
        {"an item at 3100 follows them", true,
         {kClear, "pass 1", "draw Solid", "custom AtTransparentStart", "pass 2", "draw Early", "custom At3000",
          "custom AlsoAt3000", "pass 3", "draw Late"}},
        {"no item at 3000 or above: at the end of the range", false,
         {kClear, "pass 1", "draw Solid", "custom AtTransparentStart", "pass 2", "draw Early", "custom At3000",
          "custom AlsoAt3000"}},
    };
    for (int32_t path : {kForward, kVertexLit})
        for (const Row& row : rows)
        {
            SCOPED_TRACE(testing::Message() << row.what << ", path " << path);
            Restart();
            AddObject("Solid", {opaque}, 5.0f);
            AddObject("Early", {early}, 5.0f);
            if (row.withLate)
                AddObject("Late", {late}, 5.0f);
            EXPECT_EQ(Render(path, Cull()), row.expected);
        }
}
// The packed sort against the comparators that define the order, over entries whose fields
// collide often (ties at every level), with negative layers and orders, static batches, and
// distances that are NaN, infinite or signed zeros.
TEST_F(RenderLoopTest, PackedPassSortGivesTheComparatorsOrder)
{
    std::vector<Shader*> shaders;
    std::vector<Material*> materials;
    for (int i = 0; i < 3; ++i)
        shaders.push_back(MakeShader("", {{"", i}}));
    for (int i = 0; i < 4; ++i)
        materials.push_back(MakeMaterial(shaders[static_cast<size_t>(i) % shaders.size()]));
    uint32_t seed = 2024;
    auto pick = [&seed](uint32_t count) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % count;
    };
    const float distances[] = {-2.0f, -0.0f, 0.0f, 1.5f, 1.5f, std::nanf(""), INFINITY, -INFINITY};
    // Entries differing in every field (the radix passes run over nearly every key byte); and
    // entries of one queue, layer and lightmap differing only in distance and material, as a
    // frame's usually do (most bytes are skipped).
    auto makeEntries = [&](bool fewFieldsDiffer) {
        RenderQueue entries{kMemTempAlloc};
        for (int i = 0; i < 400; ++i)
        {
            RenderQueueEntry entry;
            entry.material = materials[pick(4)];
            entry.shader = fewFieldsDiffer ? shaders[0] : shaders[pick(3)];
            entry.sortDistance = fewFieldsDiffer && pick(4) != 0 ? static_cast<float>(pick(5)) * 0.25f : distances[pick(8)];
            if (fewFieldsDiffer)
            {
                entry.queue = 2000;
                entry.lightmapIndex = 255;
                entries.push_back(entry);
                continue;
            }
            entry.queue = static_cast<int16_t>(2000 + static_cast<int>(pick(2)) * 450);
            entry.sortingKey = static_cast<int32_t>(pick(3)) - 1 + (static_cast<int32_t>(pick(3)) - 1) * 65536;
            entry.lightmapIndex = static_cast<uint16_t>(pick(2) == 0 ? 255 : pick(2));
            entry.staticBatchKey = pick(3) == 0 ? static_cast<int32_t>(pick(3)) - 1 : 0;
            entry.materialIndex = static_cast<uint16_t>(pick(2));
            entry.secondarySortKey = static_cast<int16_t>(static_cast<int>(pick(3)) - 1);
            entries.push_back(entry);
        }
        return entries;
    };
    struct Keys
    {
        const char* loop;
        uint32_t firstBit;
        DrawStateSortKeys keys;
        bool (*opaque)(const RenderQueueEntry*, const ForwardPassItem&, const ForwardPassItem&);
        bool (*transparent)(const RenderQueueEntry*, const ForwardPassItem&, const ForwardPassItem&);
    };
    const Keys loops[] = {
        {"forward", kForwardPassFirstBit, {kForwardPassFirstBit, kForwardPassIndexMask, true, true},
         &CompareOpaqueForwardItems, &CompareTransparentForwardItems},
        {"vertex-lit", kVertexLitPassFirstBit, {kVertexLitPassFirstBit, kVertexLitPassIndexMask, false, false},
         &CompareOpaqueVertexLitItems, &CompareTransparentVertexLitItems},
    };
    // The loops hand their items over in object order; reversed, ties must still come out by
    // object index; a handful of items takes the comparison sort instead of the radix passes.
    for (bool fewFieldsDiffer : {false, true})
    {
    RenderQueue entries = makeEntries(fewFieldsDiffer);
    for (const Keys& loop : loops)
        for (bool opaque : {true, false})
            for (const auto& [reversed, objects] : {std::pair{false, entries.size()}, std::pair{true, entries.size()},
                                                    std::pair{false, size_t{12}}})
        {
            SCOPED_TRACE(testing::Message() << loop.loop << (opaque ? " opaque" : " transparent")
                                            << (reversed ? " reversed" : "") << " " << objects << " objects"
                                            << (fewFieldsDiffer ? ", few fields differ" : ""));
            DynamicArray<ForwardPassItem> items{kMemTempAlloc};
            for (uint32_t i = 0; i < objects; ++i)
                for (uint32_t pass = 0, passes = 1 + pick(3); pass < passes; ++pass)
                    items.push_back(ForwardPassItem{i, pass | (pass == 0 ? loop.firstBit : 0u)});
            if (reversed)
                std::reverse(items.begin(), items.end());
            const std::vector<ForwardPassItem> before(items.begin(), items.end());
            SortPassItems(loop.keys, entries.data(), items, opaque);
            const auto comparator = opaque ? loop.opaque : loop.transparent;
            EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [&](const ForwardPassItem& a, const ForwardPassItem& b) {
                return comparator(entries.data(), a, b);
            }));
            const auto sameItem = [](const ForwardPassItem& a, const ForwardPassItem& b) {
                return a.objectIndex == b.objectIndex && a.passWord == b.passWord;
            };
            EXPECT_TRUE(std::is_permutation(items.begin(), items.end(), before.begin(), before.end(), sameItem));

            // Starting from a remembered order gives the same items in the same order: the
            // order itself, after a few objects moved, after all of them did, and an order
            // naming a position twice.
            RememberedPassOrder remembered;
            const RenderQueue unmoved = entries;
            // What the loop hands over, as many items each time; the last two changes alter it.
            std::vector<ForwardPassItem> handed = before;
            const auto sortedFrom = [&](RememberedPassOrder* order) {
                DynamicArray<ForwardPassItem> sorted{kMemTempAlloc};
                for (const ForwardPassItem& item : handed)
                    sorted.push_back(item);
                SortPassItems(loop.keys, entries.data(), sorted, opaque, order);
                return std::vector<ForwardPassItem>(sorted.begin(), sorted.end());
            };
            const std::vector<ForwardPassItem> expected(items.begin(), items.end());
            const auto same = [&](const std::vector<ForwardPassItem>& a, const std::vector<ForwardPassItem>& b) {
                return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameItem);
            };
            EXPECT_TRUE(same(sortedFrom(&remembered), expected));
            EXPECT_TRUE(same(sortedFrom(&remembered), expected));
            // Besides the distances, what the entries point to and their sorting orders change.
            for (const char* change : {"a few moved", "all moved", "a position twice", "other materials", "other orders",
                                       "other shaders", "other passes", "handed in another order"})
            {
                SCOPED_TRACE(change);
                const std::string what = change;
                for (size_t i = 0; i < objects; ++i)
                    if (what == "all moved" || (what == "a few moved" && i % 37 == 5))
                        entries[i].sortDistance = unmoved[i].sortDistance * -1.5f + static_cast<float>(i % 3);
                    else if (what == "other materials" && i % 5 == 1)
                    {
                        entries[i].material = materials[(i / 5) % materials.size()];
                        entries[i].shader = shaders[(i / 3) % shaders.size()];
                    }
                    else if (what == "other orders" && i % 7 == 3)
                        entries[i].sortingKey = static_cast<int32_t>(i % 3) - 1;
                    else if (what == "other shaders" && i % 4 == 2)
                        entries[i].shader = shaders[(i / 4 + 1) % shaders.size()];
                // A pass that was an object's first is one no more, and the other way round.
                if (what == "other passes")
                    for (size_t i = 3; i < handed.size(); i += 11)
                        handed[i].passWord ^= loop.firstBit;
                if (what == "handed in another order")
                    std::rotate(handed.begin(), handed.begin() + static_cast<std::ptrdiff_t>(handed.size() / 3),
                                handed.end());
                if (what == "a position twice" && remembered.order.size() > 2)
                    remembered.order[1] = remembered.order[2];
                const std::vector<ForwardPassItem> fresh = sortedFrom(nullptr);
                EXPECT_TRUE(std::is_sorted(fresh.begin(), fresh.end(), [&](const ForwardPassItem& a, const ForwardPassItem& b) {
                    return comparator(entries.data(), a, b);
                }));
                EXPECT_TRUE(same(sortedFrom(&remembered), fresh));
            }
            std::copy(unmoved.begin(), unmoved.end(), entries.begin());
        }
    }
}
} // namespace render_loop_tests
