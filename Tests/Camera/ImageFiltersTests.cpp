// The image-filter chain on a recording device with a pretend texture pool: the filters' order,
// which targets each filter reads and writes, what the chain takes from the pool and gives back,
// the switch to LDR, and the blit's passes and texture coordinates.
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Tests/Camera/CameraFixture.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// A pool of named stand-in textures: "T1", "T2"... in the order they were first made; a free
// one of the same description is handed out again. Every event goes to the log.
struct PretendPool
{
    struct Entry
    {
        std::string name;
        int32_t depth = 0, format = 0;
        bool taken = false;
        bool flipped = false;
    };
    std::map<Object*, Entry> entries;
    std::vector<Object*> order;
    Lines log;
    std::vector<std::string> messages;
    bool usable = true;
    std::function<Object*()> make;

    Object* Acquire(int32_t depth, int32_t format)
    {
        for (Object* object : order)
            if (Entry& entry = entries[object]; !entry.taken && entry.depth == depth && entry.format == format)
            {
                entry.taken = true;
                log.push_back("take " + entry.name);
                return object;
            }
        Object* object = make();
        order.push_back(object);
        Entry& entry = entries[object];
        entry = Entry{"T" + std::to_string(order.size()), depth, format, true, false};
        log.push_back("make " + entry.name + (format == 2 ? " hdr" : " ldr") + (depth != 0 ? " depth" : ""));
        return object;
    }
    std::string Name(Object* object)
    {
        return object == nullptr ? std::string("screen") : entries[object].name;
    }
    int Taken() const
    {
        int taken = 0;
        for (const auto& [object, entry] : entries)
            taken += entry.taken ? 1 : 0;
        return taken;
    }
};
PretendPool* g_Pool = nullptr;

void CaptureLog(std::string& message, std::string&, std::string&, int, std::string&, int&, int, int)
{
    g_Pool->messages.push_back(message);
}

// Quads and their texture coordinates, one line per vertex.
class BlitDevice : public RecordingGfxDevice
{
public:
    // Fixed-function passes are usable once they have combiners; nothing reads these.
    TextureCombinersHandle* CreateTextureCombiners(int, const ShaderLabTextureEnvironment*, const ShaderPropertySheet*,
                                                   bool, bool) override
    {
        return reinterpret_cast<TextureCombinersHandle*>(&m_Combiners);
    }
    void ImmediateTexCoordAll(float u, float v, float) override
    {
        calls.push_back("uv " + std::to_string(std::lround(u * 100)) + " " + std::to_string(std::lround(v * 100)));
    }

private:
    int m_Combiners = 0;
};

// Filters log "<component index><tag> <source> > <destination>".
void LogFilterA(Object* behaviour, Object* source, Object* destination)
{
    g_Pool->log.push_back(std::to_string(GetComponentOrder(behaviour)) + "a " + g_Pool->Name(source) + " > " +
                          g_Pool->Name(destination));
}
void LogFilterB(Object* behaviour, Object* source, Object* destination)
{
    g_Pool->log.push_back(std::to_string(GetComponentOrder(behaviour)) + "b " + g_Pool->Name(source) + " > " +
                          g_Pool->Name(destination));
}

class ImageFiltersTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_PreviousDevice = GetCurrentGfxDevice();
        SetCurrentGfxDevice(&m_Device);
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().npotRT = 2;
        m_SavedTextures = GetRenderTextureQueries();
        g_Pool = &m_Pool;
        m_Pool.make = [this] { return MakeRenderTexture(); };
        RenderTextureQueries textures;
        textures.isUsable = [] { return g_Pool->usable; };
        textures.acquireTemporary = [](int32_t, int32_t, int32_t depth, int32_t format, int32_t, int32_t) {
            return g_Pool->Acquire(depth, format);
        };
        textures.releaseTemporary = [](Object& texture) {
            g_Pool->entries[&texture].taken = false;
            g_Pool->log.push_back("give " + g_Pool->Name(&texture));
        };
        textures.getSize = [](Object&, int32_t& width, int32_t& height) {
            width = 64;
            height = 32;
            return true;
        };
        textures.getSurfaces = [](Object&, RenderSurfaceHandle& color, RenderSurfaceHandle& depth) {
            color = depth = nullptr;
        };
        textures.setUpright = [](Object& texture, bool upright) { g_Pool->entries[&texture].flipped = !upright; };
        textures.isFlipped = [](Object& texture) { return g_Pool->entries[&texture].flipped; };
        textures.bindBlitTarget = [](Object* texture, RenderSurfaceHandle, RenderSurfaceHandle, uint32_t) {
            g_Pool->log.push_back("bind " + g_Pool->Name(texture));
        };
        SetRenderTextureQueries(textures);
        ImageFilters::ErrorLogged() = false;
        SetLogPreprocessor(CaptureLog);

        m_GameObject = m_Made.Make<GameObject>();
        for (int i = 0; i < 6; ++i)
        {
            m_Components.push_back(m_Made.Make<Skybox>());
            m_GameObject->AddComponentEntry(m_Components.back());
        }
    }

    void TearDown() override
    {
        SetLogPreprocessor(nullptr);
        SetRenderTextureQueries(m_SavedTextures);
        GetGraphicsCaps() = m_SavedCaps;
        g_Pool = nullptr;
        SetCurrentGfxDevice(m_PreviousDevice);
        CameraTest::TearDown();
    }

    ImageFilter Filter(int component, bool toLDR = false, ImageFilterCallback callback = &LogFilterA)
    {
        return ImageFilter{m_Components[static_cast<size_t>(component)], callback, toLDR, false};
    }

    BlitDevice m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
    GraphicsCaps m_SavedCaps;
    RenderTextureQueries m_SavedTextures;
    PretendPool m_Pool;
    GameObject* m_GameObject = nullptr;
    std::vector<Skybox*> m_Components;
};

TEST_F(ImageFiltersTest, FiltersRunByComponentPositionAndEqualPositionsInRegistrationOrder)
{
    ImageFilters filters;
    filters.Add(Filter(4));
    filters.Add(Filter(2, false, &LogFilterB));
    filters.Add(Filter(2));
    filters.Add(ImageFilter{m_Components[3], &LogFilterA, false, true});
    filters.Prepare(false, false, 1);
    filters.RunFilters(nullptr, false, false, false, false);
    Lines ran;
    for (const std::string& line : m_Pool.log)
        if (line.find(" > ") != std::string::npos)
            ran.push_back(line.substr(0, 2));
    EXPECT_EQ(ran, (Lines{"2b", "2a", "4a"}));

    // Removing matches the component and the callback, in both lists.
    filters.Remove(Filter(2));
    filters.Remove(ImageFilter{m_Components[3], &LogFilterA, false, false});
    ASSERT_EQ(filters.GetFilters().size(), 2u);
    EXPECT_EQ(filters.GetFilters()[0].render, &LogFilterB);
    EXPECT_TRUE(filters.GetOpaqueFilters().empty());
}

// The end-of-frame chain into the screen for each case: what the pool and the filters saw.
TEST_F(ImageFiltersTest, TheChainPingPongsThroughOneTemporaryAndSwitchesToLDRWhereAFilterSaysSo)
{
    struct Case
    {
        const char* name;
        std::vector<bool> toLDR;
        bool hdr;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"one filter: scene target straight to the screen",
         {false},
         false,
         {"make T1 ldr depth", "make T2 ldr", "0a T1 > screen", "give T1", "give T2"}},
        {"two filters share one temporary, back before the scene target",
         {false, false},
         false,
         {"make T1 ldr depth", "make T2 ldr", "make T3 ldr", "0a T1 > T3", "1a T3 > screen", "give T3", "give T1",
          "give T2"}},
        {"three filters write back into the scene target",
         {false, false, false},
         false,
         {"make T1 ldr depth", "make T2 ldr", "make T3 ldr", "0a T1 > T3", "1a T3 > T1", "2a T1 > screen", "give T3",
          "give T1", "give T2"}},
        {"an HDR chain turns LDR at the filter that says so",
         {false, true, false},
         true,
         {"make T1 hdr depth", "make T2 hdr", "make T3 hdr", "0a T1 > T3", "make T4 ldr", "give T1", "1a T3 > T4",
          "give T3", "2a T4 > screen", "give T4", "give T2"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Pool.entries.clear();
        m_Pool.order.clear();
        m_Pool.log.clear();
        ImageFilters filters;
        for (size_t i = 0; i < c.toLDR.size(); ++i)
            filters.Add(Filter(static_cast<int>(i), c.toLDR[i]));
        filters.Prepare(false, c.hdr, 1);
        filters.RunFilters(nullptr, false, false, false, c.hdr);
        EXPECT_EQ(m_Pool.log, c.expected);
        EXPECT_EQ(m_Pool.Taken(), 0);
        EXPECT_EQ(filters.GetFirstTarget(), nullptr);
        EXPECT_EQ(filters.GetFinalTarget(), nullptr);
    }
}

TEST_F(ImageFiltersTest, AnOpaqueFilterWritesTheSecondTargetThatTheEndOfFrameFiltersRead)
{
    ImageFilters filters;
    filters.Add(ImageFilter{m_Components[1], &LogFilterA, false, true});
    filters.Add(Filter(2));
    Object* target = MakeRenderTexture();
    m_Pool.entries[target].name = "camera";
    filters.Prepare(false, false, 1);
    filters.RunFilters(target, false, true, false, false);
    EXPECT_EQ(filters.GetSceneTarget(false, false), filters.GetSecondTarget());
    filters.RunFilters(target, false, false, false, false);
    EXPECT_EQ(m_Pool.log, (Lines{"make T1 ldr depth", "make T2 ldr", "1a T1 > T2", "2a T2 > camera", "give T1", "give T2"}));
    EXPECT_EQ(filters.GetFinalTarget(), target);
}

TEST_F(ImageFiltersTest, AnIntermediateWithoutFiltersIsCopiedToTheTargetWithTheBlitCopyShader)
{
    ImageFilters filters;
    filters.Prepare(true, false, 1);
    // Without the copy shader nothing is drawn; the next call looks for it again.
    filters.RunFilters(nullptr, true, false, false, false);
    EXPECT_FALSE(m_Device.HasCall("ImmediateEnd"));

    Shader* shader = m_Made.Make<Shader>();
    ASSERT_TRUE(shader->ParseText("Shader \"Hidden/BlitCopy\" { SubShader { Pass { Color (1, 1, 1, 1) } } }"));
    m_Pool.log.clear();
    filters.Prepare(true, false, 1);
    filters.RunFilters(nullptr, true, false, false, false);
    EXPECT_EQ(m_Pool.log, (Lines{"take T1", "take T2", "bind screen", "give T1", "give T2"}));
    EXPECT_TRUE(m_Device.HasCall("ImmediateEnd"));
}

// Inside a chain a destination of the source's size draws against the source's depth surface;
// outside one, and for a destination of another size, a texture binds its own.
TEST_F(ImageFiltersTest, AChainsDestinationBorrowsTheSourcesDepthWhileTheSizesMatch)
{
    static std::map<Object*, RenderSurfaceBase> s_Depths;
    static std::map<Object*, int32_t> s_Widths;
    s_Depths.clear();
    s_Widths.clear();
    RenderTextureQueries textures = GetRenderTextureQueries();
    textures.getSurfaces = [](Object& texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth) {
        color = nullptr;
        depth = &s_Depths[&texture];
    };
    textures.getSize = [](Object& texture, int32_t& width, int32_t& height) {
        width = s_Widths.count(&texture) != 0 ? s_Widths[&texture] : 64;
        height = 32;
        return true;
    };
    SetRenderTextureQueries(textures);
    Object* source = MakeRenderTexture();
    Object* same = MakeRenderTexture();
    Object* wider = MakeRenderTexture();
    s_Widths[wider] = 128;
    auto depthOf = [](Object* texture) {
        RenderSurfaceHandle color = nullptr, depth = nullptr;
        GetFilterTargetSurfaces(texture, color, depth);
        return depth;
    };
    EXPECT_EQ(depthOf(same), &s_Depths[same]);
    ImageFilterState& state = GetImageFilterState();
    const ImageFilterState saved = state;
    for (Object* destination : {same, wider})
    {
        state = ImageFilterState{true, source, destination};
        EXPECT_EQ(depthOf(destination), destination == same ? &s_Depths[source] : &s_Depths[destination]);
    }
    state = saved;
}

// After an HDR chain turned LDR the scene target is back in the pool: the last filter's
// destination, of the scene's size, binds its own depth, not the released texture's.
TEST_F(ImageFiltersTest, AfterTheSwitchToLDRTheDestinationNoLongerBorrowsTheReleasedSceneDepth)
{
    static std::map<Object*, RenderSurfaceBase> s_Depths;
    static std::vector<RenderSurfaceHandle> s_Seen;
    s_Depths.clear();
    s_Seen.clear();
    RenderTextureQueries textures = GetRenderTextureQueries();
    textures.getSurfaces = [](Object& texture, RenderSurfaceHandle& color, RenderSurfaceHandle& depth) {
        color = nullptr;
        depth = &s_Depths[&texture];
    };
    SetRenderTextureQueries(textures);
    auto seeDepth = [](Object*, Object*, Object* destination) {
        RenderSurfaceHandle color = nullptr, depth = nullptr;
        GetFilterTargetSurfaces(destination, color, depth);
        s_Seen.push_back(depth);
    };
    Object* target = MakeRenderTexture();
    m_Pool.entries[target].name = "camera";
    ImageFilters filters;
    filters.Add(ImageFilter{m_Components[0], seeDepth, false, false});
    filters.Add(ImageFilter{m_Components[1], seeDepth, true, false});
    filters.Add(ImageFilter{m_Components[2], seeDepth, false, false});
    filters.Prepare(false, true, 1);
    filters.RunFilters(target, false, false, false, true);
    ASSERT_EQ(s_Seen.size(), 3u);
    EXPECT_EQ(s_Seen.back(), &s_Depths[target]);
}

TEST_F(ImageFiltersTest, UnusableRenderTexturesAreReportedOnceAndLeaveTheImageWhereTheCameraDrewIt)
{
    m_Pool.usable = false;
    ImageFilters filters;
    filters.Add(Filter(0));
    for (int frame = 0; frame < 2; ++frame)
    {
        filters.Prepare(false, false, 1);
        filters.RunFilters(nullptr, false, false, false, false);
    }
    EXPECT_EQ(m_Pool.messages,
              (Lines{"can't use image filters (npot-RT are not supported or RT are disabled completely)"}));
    EXPECT_TRUE(m_Pool.log.empty());
}

TEST_F(ImageFiltersTest, BlitDrawsEveryPassOrOneAndReadsAFlippedSourceUpsideDown)
{
    Shader* shader = m_Made.Make<Shader>();
    ASSERT_TRUE(shader->ParseText("Shader \"Two\" { Properties { _MainTex (\"\", 2D) = \"white\" {} } SubShader { "
                                  "Pass { Color (1, 0, 0, 1) } Pass { Color (0, 1, 0, 1) } } }"));
    Material* material = m_Made.Make<Material>();
    material->SetShader(shader);
    Object* source = MakeRenderTexture();
    m_Pool.entries[source].name = "source";
    auto quads = [&] {
        int count = 0;
        for (const std::string& call : m_Device.calls)
            count += call == "ImmediateEnd" ? 1 : 0;
        return count;
    };
    auto uvs = [&] {
        Lines lines;
        for (const std::string& call : m_Device.calls)
            if (call.rfind("uv ", 0) == 0)
                lines.push_back(call);
        return lines;
    };

    Blit(source, nullptr, material, -1, true);
    EXPECT_EQ(quads(), 2);
    EXPECT_EQ(uvs(), (Lines{"uv 0 0", "uv 0 100", "uv 100 100", "uv 100 0", "uv 0 0", "uv 0 100", "uv 100 100",
                            "uv 100 0"}));
    EXPECT_EQ(material->GetTexture(FastPropertyName::FromString("_MainTex")), source);

    m_Device.calls.clear();
    Blit(source, nullptr, material, 2, true);
    EXPECT_EQ(quads(), 0);
    EXPECT_EQ(m_Pool.messages, (Lines{"Invalid pass number for Graphics.Blit"}));
    EXPECT_FALSE(m_Device.IsInsideFrame());

    m_Device.calls.clear();
    m_Pool.entries[source].flipped = true;
    Blit(source, nullptr, material, 1, false);
    EXPECT_EQ(quads(), 1);
    EXPECT_EQ(uvs(), (Lines{"uv 0 100", "uv 0 0", "uv 100 0", "uv 100 100"}));
}
} // namespace
