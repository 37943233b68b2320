#include "Runtime/Camera/ForwardObjectLights.h"
#include "Tests/Camera/ForwardLightsFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/RefusingAllocator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace forward_object_lights_tests
{
using NameList = std::vector<std::string>;

// Importance of a point light at distance d (range 10, white): intensity / (1 + d²/4).
class ForwardObjectLightsTest : public ForwardLightsTest
{
public:
    Light* Point(const char* name, float intensity, float distance, int32_t renderMode = kLightRenderModeAuto)
    {
        return MakeLight(name, kLightPoint, Vector3f(distance, 0.0f, 0.0f), intensity, Vector3f(0.0f, 0.0f, 0.0f),
                         [renderMode](Light& light) { light.SetRenderMode(renderMode); });
    }
    Light* Directional(const char* name, float intensity, const std::function<void(Light&)>& configure = nullptr)
    {
        return MakeLight(name, kLightDirectional, Vector3f(0.0f, 0.0f, 0.0f), intensity, Vector3f(30.0f, 0.0f, 0.0f),
                         configure);
    }
    std::vector<float> Importances()
    {
        std::vector<float> importances;
        for (const ActiveLight& light : m_Active.lights)
            importances.push_back(ComputeLightImportance(light, m_Node.worldAABB.m_Center));
        return importances;
    }
};

TEST_F(ForwardObjectLightsTest, ImportanceWeighsBrightnessShadowsDistanceAndRenderMode)
{
    Light* sun = Directional("sun", 0.5f, [](Light& l) { l.SetColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f)); });
    Light* shadowed = Directional("shadowed", 0.5f, [](Light& l) { l.GetShadows().m_Type = kShadowHard; });
    Light* near = Point("near", 2.0f, 2.0f);
    Light* important = Point("important", 2.0f, 2.0f, kLightRenderModeImportant);
    Light* unimportant = Point("unimportant", 2.0f, 2.0f, kLightRenderModeNotImportant);
    Light* odd = Point("odd mode", 2.0f, 2.0f, 7);
    for (Light* light : {sun, shadowed, near, important, unimportant, odd})
        AddActive(light);
    const std::vector<float> importances = Importances();
    EXPECT_FLOAT_EQ(importances[0], 0.5f * (0.3f + 0.59f * 0.5f));
    EXPECT_FLOAT_EQ(importances[1], 0.5f * 16.0f);
    EXPECT_FLOAT_EQ(importances[2], 2.0f / (1.0f + 25.0f * 4.0f / 100.0f));
    EXPECT_FLOAT_EQ(importances[3], importances[2] + 1000.0f);
    EXPECT_FLOAT_EQ(importances[4], importances[2] - 1000.0f);
    EXPECT_FLOAT_EQ(importances[5], importances[2]) << "unknown render modes count as auto";

    DynamicArray<LightImportance> sorted(kMemTempAlloc);
    const int32_t indices[] = {0, 1, 2, 3, 4};
    SortLightsByImportance(indices, 5, m_Active, m_Node.worldAABB.m_Center, sorted);
    ASSERT_EQ(sorted.size(), 5u);
    const int32_t expectedOrder[] = {3, 1, 2, 0, 4};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sorted[i].activeLightIndex, expectedOrder[i]) << i;
}

TEST_F(ForwardObjectLightsTest, LightsAreSplitIntoMainAdditiveVertexAndSH)
{
    struct Case
    {
        const char* name;
        std::function<void(ForwardObjectLightsTest&, ForwardObjectLightsOptions&, std::vector<int32_t>&)> setup;
        const char* mainLight;
        NameList additive;
        NameList vertex;
        // SH beyond the ambient term.
        bool moreSH;
    };
    const Case cases[] = {
        {"the culled main light lights the base pass",
         [](ForwardObjectLightsTest& t, ForwardObjectLightsOptions& o, std::vector<int32_t>&) {
             t.m_Active.hasMainLight = true;
             t.AddActive(t.Directional("sun", 1.0f));
             t.AddActive(t.Point("p1", 1.0f, 1.0f));
             o.pixelLightCount = 1;
         },
         "sun", {"p1"}, {}, false},
        {"a main light outside the renderer's layer is not the main light",
         [](ForwardObjectLightsTest& t, ForwardObjectLightsOptions& o, std::vector<int32_t>& indices) {
             t.m_Active.hasMainLight = true;
             t.AddActive(t.Directional("sun", 1.0f), [](ActiveLight& a) { a.cullingMask = 1u << 3; });
             t.AddActive(t.Point("p1", 1.0f, 1.0f));
             indices = {1};
             o.pixelLightCount = 1;
         },
         nullptr, {"p1"}, {}, false},
        {"a baked main light is left to a probe-lit object's probes",
         [](ForwardObjectLightsTest& t, ForwardObjectLightsOptions& o, std::vector<int32_t>& indices) {
             t.m_Active.hasMainLight = true;
             t.AddActive(t.Directional("sun", 2.0f), [](ActiveLight& a) { a.lightmapping = kLightmappingAuto; });
             t.AddActive(t.Directional("fill", 1.0f));
             indices = {1};
             t.m_Renderer.useProbes = true;
             o.probes = t.m_Probes;
         },
         "fill", {}, {}, true},
        {"a directional light with a cookie is never main: it gets an additive pass",
         [](ForwardObjectLightsTest& t, ForwardObjectLightsOptions& o, std::vector<int32_t>&) {
             t.m_Active.hasMainLight = true;
             t.AddActive(t.Directional("cookie sun", 1.0f), [](ActiveLight& a) { a.hasCookie = true; });
             t.AddActive(t.Directional("fill", 3.0f));
             o.pixelLightCount = 1;
         },
         "fill", {"cookie sun"}, {}, false},
        {"additive lights up to the pixel light count, the rest per vertex",
         [](ForwardObjectLightsTest& t, ForwardObjectLightsOptions& o, std::vector<int32_t>&) {
             t.AddActive(t.Point("p1", 4.0f, 1.0f));
             t.AddActive(t.Point("p2", 2.0f, 1.0f, kLightRenderModeNotImportant));
             t.AddActive(t.Point("p3", 1.0f, 1.0f));
             o.pixelLightCount = 1;
         },
         nullptr, {"p1"}, {"p3", "p2"}, false},
        {"important lights get additive passes past the count",
         [](ForwardObjectLightsTest& t, ForwardObjectLightsOptions& o, std::vector<int32_t>&) {
             t.AddActive(t.Point("p1", 2.0f, 1.0f));
             t.AddActive(t.Point("i1", 0.1f, 1.0f, kLightRenderModeImportant));
             t.AddActive(t.Point("i2", 0.2f, 1.0f, kLightRenderModeImportant));
             o.pixelLightCount = 0;
         },
         nullptr, {"i2", "i1"}, {"p1"}, false},
        {"without an additive pass even important lights go per vertex",
         [](ForwardObjectLightsTest& t, ForwardObjectLightsOptions& o, std::vector<int32_t>&) {
             t.AddActive(t.Point("i1", 0.1f, 1.0f, kLightRenderModeImportant));
             o.pixelLightCount = 4;
             o.noAdditivePass = true;
         },
         nullptr, {}, {"i1"}, false},
        {"four vertex lights at most; the rest and extra directional lights go to SH",
         [](ForwardObjectLightsTest& t, ForwardObjectLightsOptions&, std::vector<int32_t>&) {
             for (int i = 0; i < 6; ++i)
             {
                 static const char* names[] = {"v0", "v1", "v2", "v3", "v4", "v5"};
                 t.AddActive(t.Point(names[i], 6.0f - i, 1.0f + 10.0f * i, kLightRenderModeNotImportant));
             }
             t.AddActive(t.Directional("dim sun", 0.1f, [](Light& l) { l.SetRenderMode(kLightRenderModeNotImportant); }));
         },
         nullptr, {}, {"v0", "v1", "v2", "v3"}, true},
        {"a lightmapped object gets no vertex or SH lights",
         [](ForwardObjectLightsTest& t, ForwardObjectLightsOptions& o, std::vector<int32_t>&) {
             t.AddActive(t.Point("p1", 4.0f, 1.0f));
             t.AddActive(t.Point("p2", 2.0f, 1.0f));
             t.AddActive(t.Directional("second sun", 0.1f, [](Light& l) { l.SetRenderMode(kLightRenderModeNotImportant); }));
             o.pixelLightCount = 1;
             o.lightmapped = true;
         },
         nullptr, {"p1"}, {}, false},
        {"a real-time-only main light of a lightmapped object also gets an additive pass",
         [](ForwardObjectLightsTest& t, ForwardObjectLightsOptions& o, std::vector<int32_t>&) {
             t.m_Active.hasMainLight = true;
             t.AddActive(t.Directional("sun", 1.0f), [](ActiveLight& a) { a.lightmapping = kLightmappingRealtimeOnly; });
             o.pixelLightCount = 1;
             o.lightmapped = true;
         },
         "sun", {"sun"}, {}, false},
        {"lights from the first off-screen one on are left out",
         [](ForwardObjectLightsTest& t, ForwardObjectLightsOptions& o, std::vector<int32_t>&) {
             t.AddActive(t.Point("on", 1.0f, 1.0f));
             t.AddActive(t.Point("off", 5.0f, 1.0f), [](ActiveLight& a) { a.offScreen = true; });
             t.AddActive(t.Point("after", 5.0f, 1.0f));
             o.pixelLightCount = 4;
         },
         nullptr, {"on"}, {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Active.Clear();
        m_Renderer.useProbes = false;
        ForwardObjectLightsOptions options;
        options.ambient = ColorRGBAf(0.2f, 0.3f, 0.4f, 1.0f);
        std::vector<int32_t> indices;
        c.setup(*this, options, indices);
        const ForwardObjectLights& record = Build(options, indices);
        EXPECT_EQ(record.mainLight != nullptr ? record.mainLight->light->GetName() : std::string("none"),
                  c.mainLight != nullptr ? std::string(c.mainLight) : std::string("none"));
        EXPECT_EQ(Names(record.GetAdditiveLights(), record.additiveLightCount), c.additive);
        EXPECT_EQ(Names(record.GetVertexLights(), record.vertexLightCount), c.vertex);
        if (!c.moreSH)
        {
            EXPECT_FLOAT_EQ(record.sh[0], 0.2f * 3.5449078f);
            EXPECT_FLOAT_EQ(record.sh[1], 0.3f * 3.5449078f);
            EXPECT_FLOAT_EQ(record.sh[2], 0.4f * 3.5449078f);
        }
        bool extra = false;
        for (int j = 3; j < kLightProbeCoefficientCount; ++j)
            extra = extra || record.sh[j] != 0.0f;
        EXPECT_EQ(extra, c.moreSH);
    }
}

TEST_F(ForwardObjectLightsTest, NeighbouringImportancesCrossfadeAtThePixelAndVertexQuotas)
{
    // Three close point lights, two pixel lights: the second additive light fades and is repeated
    // as the first vertex light; the third is the last vertex light.
    AddActive(Point("p1", 3.0f, 1.0f));
    AddActive(Point("p2", 2.0f, 1.0f));
    AddActive(Point("p3", 1.5f, 1.0f));
    AddActive(Point("p4", 1.0f, 1.0f));
    ForwardObjectLightsOptions options;
    options.pixelLightCount = 2;
    const std::vector<float> imp = Importances();
    const ForwardObjectLights& record = Build(options);
    EXPECT_EQ(Names(record.GetAdditiveLights(), record.additiveLightCount), (NameList{"p1", "p2"}));
    EXPECT_EQ(Names(record.GetVertexLights(), record.vertexLightCount), (NameList{"p2", "p3", "p4"}));
    EXPECT_FLOAT_EQ(record.pixelFade, (imp[1] - imp[2]) / (imp[0] - imp[2] + 0.001f));
    // v = 2 additive + 2 vertex lights before the repeat - 1 = 3 = n - 1: no vertex fade.
    EXPECT_FLOAT_EQ(record.vertexFade, 1.0f);

    // One pixel light, six lights: t = 0 gives no pixel fade; the vertex fade falls on v = 4,
    // the last vertex light, against its neighbours 3 and 5 (the one that went to SH).
    m_Active.Clear();
    for (float intensity : {5.0f, 4.0f, 3.0f, 2.5f, 2.0f, 1.0f})
        AddActive(Point("p", intensity, 1.0f));
    options.pixelLightCount = 1;
    const std::vector<float> six = Importances();
    const ForwardObjectLights& second = Build(options);
    EXPECT_EQ(second.additiveLightCount, 1);
    EXPECT_EQ(second.vertexLightCount, 4);
    EXPECT_FLOAT_EQ(second.pixelFade, 1.0f);
    EXPECT_FLOAT_EQ(second.vertexFade, (six[4] - six[5]) / (six[3] - six[5] + 0.001f));

    // Importances 1000 or more apart do not fade.
    m_Active.Clear();
    AddActive(Point("important", 1.0f, 1.0f, kLightRenderModeImportant));
    AddActive(Point("auto", 1.0f, 1.0f));
    AddActive(Point("unimportant", 1.0f, 1.0f, kLightRenderModeNotImportant));
    options.pixelLightCount = 2;
    const ForwardObjectLights& apart = Build(options);
    EXPECT_FLOAT_EQ(apart.pixelFade, 1.0f);
    EXPECT_EQ(Names(apart.GetVertexLights(), apart.vertexLightCount), (NameList{"unimportant"}));

    // A faded directional light hands the rest of its share to SH.
    m_Active.Clear();
    AddActive(Point("p1", 3.0f, 1.0f));
    Light* main = Directional("d", 2.0f);
    AddActive(main);
    Light* faded = Directional("d2", 1.6f);
    AddActive(faded);
    AddActive(Point("p2", 1.0f, 1.0f));
    options.pixelLightCount = 2;
    const std::vector<float> mixed = Importances();
    const ForwardObjectLights& directional = Build(options);
    // "d" is the first directional light, so it is main and d2 is the second additive light.
    ASSERT_NE(directional.mainLight, nullptr);
    EXPECT_EQ(directional.mainLight->light, main);
    EXPECT_EQ(Names(directional.GetAdditiveLights(), directional.additiveLightCount), (NameList{"p1", "d2"}));
    EXPECT_EQ(Names(directional.GetVertexLights(), directional.vertexLightCount), (NameList{"p2"}));
    const float fade = (mixed[2] - mixed[3]) / (mixed[1] - mixed[3] + 0.001f);
    EXPECT_FLOAT_EQ(directional.pixelFade, fade);
    float expected[kLightProbeCoefficientCount] = {};
    AddLightToSH(m_Node, *faded, expected, 1.0f - fade);
    for (int j = 0; j < kLightProbeCoefficientCount; ++j)
        EXPECT_NEAR(directional.sh[j], expected[j], 1e-6f) << j;
}

TEST_F(ForwardObjectLightsTest, VertexLitFallbackTakesTheMostImportantUpToTheDeviceMaximumAndEight)
{
    struct Case
    {
        int32_t deviceMaximum;
        int lights;
        int32_t expected;
    };
    const Case cases[] = {{3, 5, 3}, {8, 10, 8}, {16, 12, 8}, {8, 2, 2}};
    for (const Case& c : cases)
    {
        m_Active.Clear();
        GetGraphicsCaps().maxLights = c.deviceMaximum;
        for (int i = 0; i < c.lights; ++i)
            AddActive(Point(("l" + std::to_string(i)).c_str(), 0.5f + 0.5f * i, 1.0f),
                      [i](ActiveLight& a) { a.offScreen = i % 2 == 0; });
        ForwardObjectLightsOptions options;
        options.vertexLitFallback = true;
        options.pixelLightCount = 4;
        const ForwardObjectLights& record = Build(options);
        EXPECT_EQ(record.additiveLightCount, 0);
        ASSERT_EQ(record.vertexLightCount, c.expected);
        EXPECT_EQ(record.mainLight, nullptr);
        EXPECT_EQ(record.GetVertexLights()[0]->light->GetName(), "l" + std::to_string(c.lights - 1));

        std::vector<int32_t> indices(c.lights);
        std::iota(indices.begin(), indices.end(), 0);
        const size_t offset = BuildVertexLitObjectLights(m_Buffer, indices.data(), indices.size(), m_Active, m_Node);
        const VertexLitObjectLights& vertexLit = GetVertexLitObjectLights(m_Buffer, offset);
        ASSERT_EQ(vertexLit.count, c.expected);
        for (int32_t i = 0; i < vertexLit.count; ++i)
            EXPECT_EQ(vertexLit.GetLights()[i], record.GetVertexLights()[i]);
    }
}

TEST_F(ForwardObjectLightsTest, AddLightToSHProjectsTheLightOntoTheBasis)
{
    Light* sun = Directional("sun", 0.5f, [](Light& l) { l.SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f)); });
    float sh[kLightProbeCoefficientCount] = {};
    AddLightToSH(m_Node, *sun, sh, 0.5f);
    const Vector3f d = -sun->GetWorldDirection();
    const float basis[9] = {0.2820948f,
                            -0.48860252f * d.y,
                            0.48860252f * d.z,
                            -0.48860252f * d.x,
                            1.0925485f * d.x * d.y,
                            -1.0925485f * d.y * d.z,
                            0.9461747f * (d.z * d.z - 1.0f / 3.0f),
                            -1.0925485f * d.x * d.z,
                            0.54627424f * (d.x * d.x - d.y * d.y)};
    const float color[3] = {1.0f, 0.5f, 0.25f};
    for (int i = 0; i < 9; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(sh[3 * i + c], 2.0f * 0.5f * 0.5f * color[c] * 2.956793f * basis[i], 1e-6f) << i << c;

    // A point light is attenuated by distance, and an object larger than the light's range as
    // if the light stood at the edge of its bounds.
    struct Case
    {
        float distance, range, extent, expectedIntensity;
    };
    const Case cases[] = {
        {3.0f, 10.0f, 0.5f, 1.0f / (1.0f + 25.0f * 9.0f / 100.0f)},
        {0.1f, 10.0f, 1.0f, 1.0f / (1.0f + 25.0f * 3.0f / 100.0f)},
        {1.0f, 1.0f, 2.0f, (1.0f / 12.0f) / (1.0f + 25.0f * 12.0f)},
    };
    for (const Case& c : cases)
    {
        Light* point = MakeLight("point", kLightPoint, Vector3f(0.0f, c.distance, 0.0f), 1.0f,
                                 Vector3f(0.0f, 0.0f, 0.0f), [&c](Light& l) { l.SetRange(c.range); });
        m_Node.localAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(c.extent, c.extent, c.extent));
        float pointSH[kLightProbeCoefficientCount] = {};
        AddLightToSH(m_Node, *point, pointSH, 1.0f);
        const float f = 2.0f * c.expectedIntensity * 2.956793f;
        EXPECT_NEAR(pointSH[0], f * 0.2820948f, 1e-5f) << c.distance;
        // Towards the light is +y: Y1 = -0.4886·y.
        EXPECT_NEAR(pointSH[3], f * -0.48860252f, 1e-5f) << c.distance;
        EXPECT_NEAR(pointSH[6], 0.0f, 1e-6f);
    }
}

TEST_F(ForwardObjectLightsTest, ProbeLitRenderersAddTheInterpolatedProbesAtTheirProbePosition)
{
    AddActive(Point("p1", 1.0f, 1.0f));
    ForwardObjectLightsOptions options;
    options.pixelLightCount = 1;
    options.ambient = ColorRGBAf(0.1f, 0.1f, 0.1f, 1.0f);
    options.probes = m_Probes;
    m_Renderer.useProbes = true;
    m_Renderer.hasAnchor = true;
    m_Renderer.anchor = Vector3f(0.3f, -0.2f, 0.5f);
    const ForwardObjectLights& record = Build(options);
    EXPECT_NEAR(record.sh[0], 0.1f * 3.5449078f + light_probe_fixture::LinearCoefficient(0, m_Renderer.anchor), 1e-5f);
    EXPECT_NEAR(record.sh[20], light_probe_fixture::LinearCoefficient(20, m_Renderer.anchor), 1e-5f);
    EXPECT_GE(m_Renderer.remembered, 0) << "the renderer remembers its cell";

    // Renderers that do not use probes, and draw-once renderers, get none.
    m_Renderer.useProbes = false;
    EXPECT_FLOAT_EQ(Build(options).sh[20], 0.0f);
    // The draw-once kind is set at construction; stand one in with the same probe answers.
    struct IntermediateProbeRenderer : light_probe_fixture::ProbeRenderer
    {
        IntermediateProbeRenderer() { m_RendererType = kRendererTypeIntermediate; }
    } drawOnce;
    m_Node.renderer = &drawOnce;
    EXPECT_FLOAT_EQ(Build(options).sh[20], 0.0f);
}

TEST_F(ForwardObjectLightsTest, ABufferThatCannotGrowGetsNoRecord)
{
    // The loops skip an object answered kNoLightRecord; an offset past the buffer would be read
    // as a record and its list written out of bounds.
    AddActive(Point("near", 1.0f, 1.0f));
    const int32_t indices[] = {0};
    ConsoleCapture console;
    ScopedRefusingLabel refusing;
    LightRecordBuffer starved{kRefusingLabel};
    ForwardObjectLightsOptions options;
    options.pixelLightCount = 4;
    EXPECT_EQ(BuildForwardObjectLights(starved, indices, 1, m_Active, m_Node, options), kNoLightRecord);
    options.vertexLitFallback = true;
    EXPECT_EQ(BuildForwardObjectLights(starved, indices, 1, m_Active, m_Node, options), kNoLightRecord);
    EXPECT_EQ(BuildVertexLitObjectLights(starved, indices, 1, m_Active, m_Node), kNoLightRecord);
    EXPECT_EQ(starved.size(), 0u);
    EXPECT_TRUE(console.Contains("out of memory"));
}
} // namespace forward_object_lights_tests
