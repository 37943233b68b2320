// The deferred loop on the recording device with a pretend texture pool: the stencil value each
// object's base pass writes, the objects handed back to the forward loop, the light pass's
// stencil tests and shapes, the neutral light buffer, and the temporaries given back.
#include "Runtime/Camera/PrePassRenderLoop.h"
#include "Runtime/Camera/ScreenSpaceShadowBlur.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Tests/Camera/RenderLoopFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;
constexpr int32_t kDeferred = 2;

class PrePassDevice : public render_loop_fixture::LoopDevice
{
public:
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override
    {
        m_States.push_back(std::make_unique<DeviceStencilState>(DeviceStencilState{state}));
        return m_States.back().get();
    }
    void SetStencilState(const DeviceStencilState* state, int ref) override
    {
        if (state == nullptr || !state->sourceState.stencilEnable)
            return;
        const GfxStencilState& s = state->sourceState;
        calls.push_back("stencil " + std::to_string(ref) + " read " + std::to_string(s.readMask) + " write " +
                        std::to_string(s.writeMask));
    }
    void Clear(uint32_t flags, const float* color, float, int) override
    {
        calls.push_back("Clear " + std::to_string(flags) + " " + std::to_string(std::lround(color[0])) + " " +
                        std::to_string(std::lround(color[3])));
    }
    void ImmediateBegin(GfxPrimitiveType type) override
    {
        RecordingGfxDevice::ImmediateBegin(type);
        calls.push_back("quad");
    }

private:
    std::vector<std::unique_ptr<DeviceStencilState>> m_States;
};

struct Pool
{
    std::map<Object*, bool> taken;
    std::vector<Object*> made;
    Lines log;
    std::function<Object*()> make;
};
Pool* g_Pool = nullptr;

class PrePassLoopTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        SetCurrentGfxDevice(&m_PrePassDevice);
        render_loop_fixture::Log() = &m_PrePassDevice.calls;
        InstallPrePassLightingLoop();
        m_SavedTextures = GetRenderTextureQueries();
        g_Pool = &m_Pool;
        m_Pool.make = [this] { return MakeRenderTexture(); };
        RenderTextureQueries textures = m_SavedTextures;
        textures.acquireTemporary = [](int32_t width, int32_t, int32_t depth, int32_t format, int32_t, int32_t) {
            for (auto& [object, taken] : g_Pool->taken)
                if (!taken)
                {
                    taken = true;
                    return object;
                }
            Object* object = g_Pool->make();
            g_Pool->taken[object] = true;
            g_Pool->log.push_back("make " + std::to_string(width) + " depth " + std::to_string(depth) + " format " +
                                  std::to_string(format));
            return object;
        };
        textures.releaseTemporary = [](Object& texture) { g_Pool->taken[&texture] = false; };
        textures.bindTargets = [](Object*, int32_t, RenderSurfaceHandle*, RenderSurfaceHandle, int32_t, int32_t) {};
        textures.setGlobalTexture = [](const char*, Object*) {};
        SetRenderTextureQueries(textures);
    }

    void TearDown() override
    {
        // The loop's temporaries are the pretend pool's: they go back to it, not to the real one.
        m_Camera->GetRenderLoop().ReleaseTemporaryTextures();
        SetRenderTextureQueries(m_SavedTextures);
        g_Pool = nullptr;
        SetCurrentGfxDevice(&m_Device);
        render_loop_fixture::Log() = &m_Device.calls;
        RenderLoopTest::TearDown();
    }

    int Taken() const
    {
        int count = 0;
        for (const auto& [object, taken] : m_Pool.taken)
            count += taken ? 1 : 0;
        return count;
    }

    Lines RenderDeferred(CullResults& results)
    {
        m_PrePassDevice.calls.clear();
        m_Camera->GetRenderLoop().Render(kDeferred, results, false);
        Lines kept;
        for (const std::string& call : m_PrePassDevice.calls)
            for (const char* prefix : {"pass ", "draw ", "batch ", "stencil ", "Clear ", "quad"})
                if (call.rfind(prefix, 0) == 0)
                    kept.push_back(call);
        return kept;
    }

    // Passes 10 (base) and 20 (final); a shader without them is forward-only (pass 30).
    Shader* DeferredShader() { return MakeShader("", {{"PrePassBase", 10}, {"PrePassFinal", 20}}); }
    Shader* ForwardShader() { return MakeShader("", {{"ForwardBase", 30}}); }
    // The light pass's stand-in: pass 0 for LDR buffers, pass 1 for HDR ones.
    void MakeLightingShader()
    {
        Shader* shader = m_Made.Make<Shader>();
        ASSERT_TRUE(shader->ParseText("Shader \"Hidden/Internal-PrePassLighting\" { SubShader { Pass { Color (0.4, 0, 0, 1) "
                                      "} Pass { Color (0.41, 0, 0, 1) } } }"));
    }

    PrePassDevice m_PrePassDevice;
    RenderTextureQueries m_SavedTextures;
    Pool m_Pool;
};

TEST_F(PrePassLoopTest, BaseStencilMarksDeferredUnlightmappedAndFarObjectsAndForwardOnesAreHandedBack)
{
    Quality().shadowDistance = 20.0f;
    Material* deferred = MakeMaterial(DeferredShader());
    AddObject("near", {deferred}, 5.0f);
    AddObject("baked", {deferred}, 6.0f).SetLightmapIndex(0);
    AddObject("far", {deferred}, 40.0f);
    AddObject("forward", {MakeMaterial(ForwardShader())}, 7.0f);
    CullResults& results = Cull();
    const Lines log = RenderDeferred(results);

    // The base pass: stencil 0x80 for the lightmapped object (drawn first: lower lightmap index),
    // 0xC0 for the plain one, 0x20 more beyond the shadow distance.
    auto find = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    const std::vector<std::string> base = {"stencil 128 read 255 write 239", "stencil 192 read 255 write 239",
                                           "stencil 224 read 255 write 239"};
    size_t at = 0;
    for (const std::string& line : base)
    {
        const auto found = std::find(log.begin() + static_cast<std::ptrdiff_t>(at), log.end(), line);
        ASSERT_NE(found, log.end()) << line << "\n" << testing::PrintToString(log);
        at = static_cast<size_t>(found - log.begin());
    }
    // No light: the 16 x 16 buffer cleared to the LDR neutral white, then the final pass and the
    // forward object after it.
    EXPECT_LT(find("Clear 1 1 1"), find("pass 20"));
    EXPECT_LT(find("pass 20"), find("pass 30"));
    EXPECT_NE(std::find(m_Pool.log.begin(), m_Pool.log.end(), "make 16 depth 0 format 0"), m_Pool.log.end())
        << testing::PrintToString(m_Pool.log);
    EXPECT_EQ(std::count(log.begin(), log.end(), "draw forward"), 1);

    // At most five temporaries, all back in the pool once the camera is done.
    EXPECT_LE(m_Camera->GetRenderLoop().GetTemporaryTextureCount(), 5);
    m_Camera->GetRenderLoop().ReleaseTemporaryTextures();
    EXPECT_EQ(Taken(), 0);
}

TEST_F(PrePassLoopTest, LightsTestTheirStencilBitsAndBakedLightsDrawTwice)
{
    MakeLightingShader();
    Shader* deferred = DeferredShader();
    AddObject("box", {MakeMaterial(deferred)}, 5.0f);
    // A point light drawn where no light mesh exists (this program has none): a screen quad.
    const int32_t point = AddLight("Point", kLightPoint, Vector3f(0.0f, 0.0f, 5.0f), Rectf(0.2f, 0.2f, 0.3f, 0.3f));
    const int32_t baked = AddLight("Baked", kLightPoint, Vector3f(0.0f, 0.0f, 6.0f), Rectf(0.2f, 0.2f, 0.3f, 0.3f));
    m_Lights[static_cast<size_t>(baked)].lightmapping = 2;
    m_Lights[static_cast<size_t>(point)].crossesNearPlane = true;
    CullResults& results = Cull();
    const Lines log = RenderDeferred(results);
    Lines lights;
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i] == "pass 40" || log[i] == "pass 41")
            for (size_t j = i; j < log.size() && j < i + 3; ++j)
                lights.push_back(log[j]);
    const Lines expected = {
        // The point light: every deferred pixel (bit 7), as a quad without a mesh.
        "pass 40", "stencil 128 read 128 write 255", "quad",
        // The baked light: first the unlightmapped pixels, then the lightmapped ones in range.
        "pass 40", "stencil 192 read 192 write 255", "quad",
        "pass 40", "stencil 128 read 224 write 255", "quad"};
    EXPECT_EQ(lights, expected) << testing::PrintToString(log);
    // The buffer is LDR: cleared to white once, before the first light.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Clear 1 1 1"), 1);
}
TEST_F(PrePassLoopTest, WithoutTheLightingShaderEveryLightIsSkippedAndTheBufferStaysNeutral)
{
    AddObject("box", {MakeMaterial(DeferredShader())}, 5.0f);
    AddLight("Point", kLightPoint, Vector3f(0.0f, 0.0f, 5.0f), Rectf(0.2f, 0.2f, 0.3f, 0.3f));
    CullResults& results = Cull();
    const Lines log = RenderDeferred(results);
    EXPECT_EQ(std::count(log.begin(), log.end(), "quad"), 0) << testing::PrintToString(log);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Clear 1 1 1"), 1);
    EXPECT_NE(std::find(m_Pool.log.begin(), m_Pool.log.end(), "make 16 depth 0 format 0"), m_Pool.log.end());
    EXPECT_EQ(std::count(log.begin(), log.end(), "pass 20"), 1);
}

TEST_F(PrePassLoopTest, WithoutAnyBlurShaderTheShadowComesBackUnblurred)
{
    Object* collected = MakeRenderTexture();
    EXPECT_EQ(BlurScreenSpaceShadows(*collected, 500.0f, 4.0f, 1.0f), collected);
    EXPECT_TRUE(m_Pool.log.empty());
}
} // namespace
