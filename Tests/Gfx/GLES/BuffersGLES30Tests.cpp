#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/BufferPoolGLES30.h"
#include "Runtime/Gfx/GLES/ConstantBuffersGLES.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/DataBufferGLES30.h"
#include "Runtime/Gfx/GLES/DynamicGLES3VBO.h"
#include "Runtime/Gfx/GLES/GLES3VBO.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GLES/VertexAttributeSetGLES3.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Tests/Gfx/GLES/CountingEntryPointsGLES3.h"
#include "Runtime/Gfx/GpuProgram.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace BuffersGLES30Test
{
namespace
{
constexpr int kSurfaceWidth = 32;
constexpr int kSurfaceHeight = 32;
constexpr uint32_t kPositionAndColor = 0b101;

struct SavedCaps
{
    GraphicsCaps::GLES gles = GetGraphicsCaps().gles;
    ~SavedCaps() { GetGraphicsCaps().gles = gles; }
};

void AdvanceTo(BufferPoolGLES30& pool, int frame)
{
    while (pool.GetFrame() < frame)
        pool.AdvanceFrame();
}

std::string Call(const char* format, long a, long b, long c, long d)
{
    char text[128];
    std::snprintf(text, sizeof(text), format, a, b, c, d);
    return text;
}

// An OpenGL ES 3 context with the 2.0 device's draw-time set-up in front of it, which then
// makes its mesh buffers 3.0 ones, as on the player's path.
class GLES30BuffersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ReleaseHostSurfaceGLES();
        // Program binaries are cached under the data folder: a folder of the test's own.
        SetHostUserDataFolder(dataFolder.Path());
        if (!OpenHeadlessGLDisplay(kSurfaceWidth, kSurfaceHeight))
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        SetSelectedRenderingAPI(3);
        RegisterGfxDeviceGLES20();
        ConsoleCapture quiet;
        device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
        ASSERT_NE(device, nullptr);
        if (HostGLContextVersion(HostGLCurrentContext()) != 3)
            GTEST_SKIP() << "no OpenGL ES 3 context";
        SetCurrentGfxDevice(device);
        saved = std::make_unique<SavedCaps>();
        ASSERT_TRUE(device->UsesGLES3Buffers());
        ASSERT_TRUE(GetGraphicsCaps().gles.hasBufferRangeMapping);
        ASSERT_TRUE(GetGraphicsCaps().gles.hasUniformBuffers);
        const Matrix4x4f identity;
        device->SetProjectionMatrix(identity);
        device->SetViewMatrix(identity);
        device->SetWorldMatrix(identity);
        device->SetFFLighting(false, false, 0);
        device->DisableFog();
        device->GetFrameStats().ResetFrame();
        // A buffer never drawn counts as drawn in frame 0: start where that is not recent.
        while (GetBufferPoolGLES30().GetFrame() < 2)
            GetBufferPoolGLES30().AdvanceFrame();
    }

    void TearDown() override
    {
        if (device != nullptr)
        {
            for (VBO* vbo : made)
                device->DeleteVBO(vbo);
            // The pool outlives the context: what it holds goes with it.
            GetBufferPoolGLES30().DeleteAll();
            SetGLESDispatch(nullptr);
            DestroyGfxDeviceGLES20(device);
            SetCurrentGfxDevice(nullptr);
        }
        saved.reset();
        ReleaseHostSurfaceGLES();
        SetSelectedRenderingAPI(2);
        SetHostUserDataFolder("");
    }

    GLES3VBO& NewVBO()
    {
        made.push_back(device->CreateVBO());
        return dynamic_cast<GLES3VBO&>(*made.back());
    }

    DynamicGLES3VBO& Dynamic() { return dynamic_cast<DynamicGLES3VBO&>(device->GetDynamicVBO()); }

    // A full-surface quad of positions (stream 0) and colours (stream 1).
    static VertexBufferData QuadData(std::vector<uint8_t>& bytes, uint32_t rgba)
    {
        const float positions[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        bytes.assign(48 + 16, 0);
        std::memcpy(bytes.data(), positions, 48);
        for (int v = 0; v < 4; ++v)
            std::memcpy(bytes.data() + 48 + 4 * v, &rgba, 4);
        VertexBufferData data;
        data.channels[0] = ChannelInfo{0, 0, 0, 3};
        data.channels[2] = ChannelInfo{1, 0, 2, 4};
        data.streams[0] = StreamInfo{1, 0, 12};
        data.streams[1] = StreamInfo{4, 48, 4};
        data.buffer = bytes.data();
        data.bufferSize = static_cast<uint32_t>(bytes.size());
        data.vertexCount = 4;
        return data;
    }

    static ShaderChannelMap PositionAndColorMap()
    {
        ShaderChannelMap map;
        map.Bind(0, 1);
        map.Bind(2, 2);
        return map;
    }

    std::array<uint8_t, 4> CenterPixel()
    {
        std::vector<uint8_t> rgba(kSurfaceWidth * kSurfaceHeight * 4);
        EXPECT_TRUE(device->CaptureScreenshot(0, 0, kSurfaceWidth, kSurfaceHeight, rgba.data()));
        const size_t at = (static_cast<size_t>(kSurfaceHeight / 2) * kSurfaceWidth + kSurfaceWidth / 2) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }

    void ClearBlack()
    {
        const float black[4] = {0, 0, 0, 1};
        device->Clear(kGfxClearAll, black, 1.0f, 0);
    }

    TemporaryDirectory dataFolder;
    GfxDeviceGLES20* device = nullptr;
    std::unique_ptr<SavedCaps> saved;
    std::vector<VBO*> made;
};

} // namespace

TEST_F(GLES30BuffersTest, ThePoolServesAFreeBufferBelowTwiceTheRequestAndRecyclesOnlyWhatTheGPUIsDoneWith)
{
    struct Case
    {
        int32_t freeSize;
        bool reused;
    };
    for (const Case& c : {Case{6000, true}, Case{8000, false}, Case{4000, true}, Case{3999, false}})
    {
        BufferPoolGLES30 pool;
        // A buffer never drawn counts as drawn in frame 0.
        AdvanceTo(pool, 2);
        DataBufferGLES30* free = pool.Acquire(c.freeSize, kDataBufferStaticIndices);
        free->SetData(c.freeSize, nullptr);
        free->Release();
        ASSERT_EQ(pool.GetFreeSet(kDataBufferStaticIndices).size(), 1u);
        DataBufferGLES30* got = pool.Acquire(4000, kDataBufferStaticIndices);
        EXPECT_EQ(got == free, c.reused) << "free " << c.freeSize;
        EXPECT_EQ(got->GetSize(), c.reused ? c.freeSize : 4000) << "a reused buffer keeps its own size";
        EXPECT_EQ(got->HasStorage(), c.reused);
        EXPECT_EQ(got->GetTarget(), static_cast<GLenum>(GL_ELEMENT_ARRAY_BUFFER));
        EXPECT_EQ(pool.GetFreeSet(kDataBufferStaticIndices).size(), c.reused ? 0u : 1u);
        EXPECT_TRUE(pool.GetFreeSet(kDataBufferStaticVertices).empty()) << "another binding's set is not searched";
        got->Release();
    }

    // Drawn in frame 10 and released in frame 10 or 11: pending until the end of frame 11.
    for (int releasedIn : {10, 11})
    {
        BufferPoolGLES30 pool;
        DataBufferGLES30* buffer = pool.Acquire(100, kDataBufferDynamicVertices);
        AdvanceTo(pool, 10);
        buffer->MarkUsedByGPU();
        AdvanceTo(pool, releasedIn);
        buffer->Release();
        EXPECT_EQ(pool.GetPending().size(), 1u);
        EXPECT_TRUE(pool.GetFreeSet(kDataBufferDynamicVertices).empty());
        DataBufferGLES30* other = pool.Acquire(100, kDataBufferDynamicVertices);
        EXPECT_NE(other, buffer) << "never handed out while pending";
        DestroyDataBufferGLES30(other);
        AdvanceTo(pool, 11);
        EXPECT_EQ(pool.GetPending().size(), 1u);
        pool.AdvanceFrame();
        EXPECT_TRUE(pool.GetPending().empty());
        ASSERT_EQ(pool.GetFreeSet(kDataBufferDynamicVertices).size(), 1u);
        EXPECT_EQ(pool.GetFreeSet(kDataBufferDynamicVertices).begin()->second, buffer);
    }
}

TEST_F(GLES30BuffersTest, CollectionsEveryTenFramesDeleteFreeBuffersByIdlenessAndSize)
{
    struct Case
    {
        int32_t size;
        int lastDrawn;
        int deletedAt;
    };
    const Case cases[] = {
        {300000, 11, 20}, {300000, 12, 30}, {60000, 1, 50}, {60000, 2, 60}, {5999, 1, 60}, {5999, 2, 70},
    };
    for (const Case& c : cases)
    {
        BufferPoolGLES30 pool;
        DataBufferGLES30* buffer = pool.Acquire(c.size, kDataBufferStaticVertices);
        buffer->SetData(c.size, nullptr);
        AdvanceTo(pool, c.lastDrawn);
        buffer->MarkUsedByGPU();
        buffer->Release();
        CountingGLESDispatch counter(&GetRealGLESDispatch());
        while (pool.GetFreeCount() + pool.GetPending().size() > 0 && pool.GetFrame() < 200)
            pool.AdvanceFrame();
        EXPECT_EQ(pool.GetFrame(), c.deletedAt) << c.size << " bytes last drawn in frame " << c.lastDrawn;
        EXPECT_EQ(counter.CountOf("glDeleteBuffers("), 1);
    }
}

TEST_F(GLES30BuffersTest, ForgetAllDropsEveryBufferWithoutAGLCall)
{
    BufferPoolGLES30 pool;
    DataBufferGLES30* pending = pool.Acquire(64, kDataBufferStaticVertices);
    pending->SetData(64, nullptr);
    pending->MarkUsedByGPU();
    pending->Release();
    pool.Acquire(128, kDataBufferStaticUniforms)->Release();
    ASSERT_EQ(pool.GetPending().size() + pool.GetFreeCount(), 2u);
    const uint64_t recorded = GetRegisteredExternalBytes();
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    pool.ForgetAll();
    EXPECT_EQ(counter.CallCount(), 0);
    EXPECT_EQ(pool.GetPending().size() + pool.GetFreeCount(), 0u);
    EXPECT_EQ(recorded - GetRegisteredExternalBytes(), 64u) << "the memory record of the lost storage goes";
}

TEST_F(GLES30BuffersTest, UpdatesWithoutStorageAllocateTheWholeBufferFirst)
{
    BufferPoolGLES30 pool;
    const std::vector<uint8_t> bytes(256, 3);
    struct Case
    {
        int32_t offset, length;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {0, 256, {"glBindBuffer(34962, ", "glBufferData(34962, 256, ptr, 35048)", "glBindBuffer(34962, 0)"}},
        {64, 128,
         {"glBindBuffer(34962, ", "glBufferData(34962, 256, null, 35048)", "glBindBuffer(34962, 0)",
          "glBindBuffer(34962, ", "glBufferSubData(34962, 64, 128, ptr)", "glBindBuffer(34962, 0)"}},
    };
    for (const Case& c : cases)
    {
        DataBufferGLES30* buffer = pool.Acquire(256, kDataBufferDynamicVertices);
        CountingGLESDispatch counter(&GetRealGLESDispatch());
        buffer->Update(c.offset, c.length, bytes.data());
        ASSERT_EQ(counter.Calls().size(), c.calls.size()) << c.offset;
        for (size_t i = 0; i < c.calls.size(); ++i)
            EXPECT_EQ(counter.Calls()[i].rfind(c.calls[i], 0), 0u) << counter.Calls()[i];
        EXPECT_TRUE(buffer->HasStorage());
        DestroyDataBufferGLES30(buffer);
    }
}

TEST_F(GLES30BuffersTest, AnInvalidBindingIsReportedAndStillGivesAWorkingBuffer)
{
    BufferPoolGLES30 pool;
    AdvanceTo(pool, 2);
    ConsoleCapture capture;
    DataBufferGLES30* buffer = pool.Acquire(32, 9);
    EXPECT_TRUE(capture.Contains("ERROR: Invalid DataBufferGLES30 binding: 9"));
    EXPECT_TRUE(capture.Contains("ERROR: Invalid DataBufferGLES30 usage: 9"));
    EXPECT_EQ(buffer->GetTarget(), 0x8F37u);
    EXPECT_EQ(buffer->GetUsage(), static_cast<GLenum>(GL_DYNAMIC_DRAW));
    const uint8_t data[32] = {1, 2, 3};
    buffer->SetData(32, data);
    uint8_t read[32] = {};
    GLES().BindBuffer(0x8F37, buffer->GetName());
    CountingEntryPointsGLES3 entries;
    auto* mapped = static_cast<const uint8_t*>(
        GetGLESEntryPoints().MapBufferRange(0x8F37, 0, 32, GL_MAP_READ_BIT));
    ASSERT_NE(mapped, nullptr);
    std::memcpy(read, mapped, 32);
    GetGLESEntryPoints().UnmapBuffer(0x8F37);
    GLES().BindBuffer(0x8F37, 0);
    EXPECT_EQ(std::memcmp(read, data, 32), 0);
    buffer->Release();
    EXPECT_EQ(pool.GetFreeCount(), 1u) << "kept apart from the seven sets";
}

TEST_F(GLES30BuffersTest, UniformBuffersAreSharedByNameAndSizeAndUploadOnlyChangedData)
{
    ConstantBuffersGLES buffers;
    struct Create
    {
        int32_t property, size;
    };
    // Keys of full width: a property id above 16 bits and a 64 KiB block never meet another.
    for (const Create& c : {Create{7, 64}, Create{7, 64}, Create{7, 128}, Create{65536, 16}, Create{0, 17},
                            Create{5, 65536}, Create{5, 0x10000 + 16}})
        buffers.Create(c.property, c.size);
    ASSERT_EQ(buffers.GetBufferCount(), 6u);
    EXPECT_EQ(buffers.Find(7, -1, 64), 0);
    EXPECT_EQ(buffers.Find(7, -1, 128), 1);
    EXPECT_EQ(buffers.Find(65536, -1, 16), 2);
    EXPECT_EQ(buffers.Find(0, -1, 17), 3);
    EXPECT_EQ(buffers.Find(5, -1, 65536), 4);
    EXPECT_EQ(buffers.Find(5, -1, 0), -1);

    CountingGLESDispatch counter(&GetRealGLESDispatch());
    CountingEntryPointsGLES3 entries;
    buffers.UpdateAndBind();
    EXPECT_EQ(counter.CountOf("glBufferData(35345, "), 6) << "new buffers start dirty";
    EXPECT_EQ(counter.CountOf("glBufferData(35345, 65536, ptr, 35040)"), 1);
    EXPECT_EQ(counter.CountOf("glBindBufferBase("), 0) << "no buffer has a binding point yet";

    float matrix[16];
    for (int i = 0; i < 16; ++i)
        matrix[i] = static_cast<float>(i);
    const int index = buffers.Find(7, 2, 64);
    buffers.SetData(index, 0, matrix, 64);
    EXPECT_TRUE(buffers.IsDirty(index));
    buffers.SetData(index, 0, matrix, 64);
    counter.Reset();
    buffers.UpdateAndBind();
    EXPECT_EQ(counter.CountOf("glBufferData(35345, 64, ptr, 35040)"), 1);
    EXPECT_EQ(counter.CountOf("glBufferData("), 1);
    EXPECT_EQ(counter.CountOf(Call("glBindBufferBase(35345, 2, %ld)", buffers.GetBufferName(index), 0, 0, 0)), 1);

    // Unchanged values (a whole word too) leave the buffer clean: bound again, not uploaded.
    buffers.SetData(index, 0, matrix, 64);
    buffers.SetData(index, 4, &matrix[1], 4);
    counter.Reset();
    buffers.UpdateAndBind();
    EXPECT_EQ(counter.CountOf("glBufferData("), 0);
    EXPECT_EQ(counter.CountOf("glBindBufferBase("), 1);

    // A write outside the block is ignored; reset bindings bind nothing.
    buffers.SetData(index, 60, matrix, 8);
    EXPECT_FALSE(buffers.IsDirty(index));
    buffers.ResetBindings();
    counter.Reset();
    buffers.UpdateAndBind();
    EXPECT_EQ(counter.CallCount(), 0);
}

TEST_F(GLES30BuffersTest, AttributeSetsBindTheArrayBufferOnlyWhenItChangesAndToggleOnlyChangedAttributes)
{
    DisableAllVertexAttributesGLES3();
    VertexAttributeSetGLES3 set;
    const auto add = [&](int attribute, GLuint buffer, uint8_t format, uint8_t components) {
        set.enabledMask |= 1u << attribute;
        set.buffers[attribute] = buffer;
        set.attributes[attribute] = VertexAttributeGLES3{static_cast<uint64_t>(attribute * 4), format, components, 32};
    };
    GLuint names[2] = {};
    GLES().GenBuffers(2, names);
    add(0, names[0], 0, 3);
    add(1, names[0], 2, 4);
    add(2, names[1], 3, 3);
    add(3, names[1], 0, 2);

    CountingGLESDispatch counter(&GetRealGLESDispatch());
    BindAttributeSetGLES3(set);
    EXPECT_EQ(counter.CountOf("glBindBuffer(34962, "), 3) << "unbind, then one bind per change of buffer";
    EXPECT_EQ(counter.CountOf("glEnableVertexAttribArray("), 4);
    EXPECT_EQ(counter.CountOf("glVertexAttribPointer(0, 3, 5126, 0, 32"), 1);
    EXPECT_EQ(counter.CountOf("glVertexAttribPointer(1, 4, 5121, 1, 32"), 1) << "colour bytes normalised";
    EXPECT_EQ(counter.CountOf("glVertexAttribPointer(2, 3, 5120, 1, 32"), 1);
    EXPECT_EQ(GetEnabledAttributeMaskGLES3(), 0b1111u);

    // The next set drops attribute 1 and adds 4: only those change state.
    set.enabledMask &= ~(1u << 1);
    add(4, names[1], 0, 2);
    counter.Reset();
    BindAttributeSetGLES3(set);
    EXPECT_EQ(counter.CountOf("glDisableVertexAttribArray("), 1);
    EXPECT_EQ(counter.CountOf("glDisableVertexAttribArray(1)"), 1);
    EXPECT_EQ(counter.CountOf("glEnableVertexAttribArray("), 1);
    EXPECT_EQ(counter.CountOf("glEnableVertexAttribArray(4)"), 1);
    EXPECT_EQ(GetEnabledAttributeMaskGLES3(), 0b11101u);
    DisableAllVertexAttributesGLES3();
    GLES().DeleteBuffers(2, names);
}

TEST_F(GLES30BuffersTest, MeshBuffersKeepCopiesRotateMappedStreamsAndComeBackAfterAContextLoss)
{
    std::vector<uint8_t> bytes;
    GLES3VBO& vbo = NewVBO();
    vbo.SetStreamMode(1, VBOStreamMode::Dynamic);
    const VertexBufferData red = QuadData(bytes, 0xFF0000FF);
    vbo.UploadVertices(red);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    vbo.UploadIndices(indices, 6);
    ASSERT_NE(vbo.GetStream(0).copy, nullptr);
    EXPECT_EQ(std::memcmp(vbo.GetStream(0).copy, bytes.data(), 48), 0);
    EXPECT_EQ(std::memcmp(vbo.GetStream(1).copy, bytes.data() + 48, 16), 0);
    EXPECT_EQ(vbo.GetIndexCopy(), std::vector<uint16_t>(indices, indices + 6));
    EXPECT_EQ(vbo.GetStream(0).buffers[0]->GetBinding(), kDataBufferStaticVertices);
    EXPECT_EQ(vbo.GetStream(1).buffers[0]->GetBinding(), kDataBufferDynamicVertices);
    EXPECT_EQ(vbo.GetIndexBuffer()->GetBinding(), kDataBufferStaticIndices);
    EXPECT_EQ(vbo.GetMemoryFootprint(), 48 + 16 + 12);

    const ShaderChannelMap map = PositionAndColorMap();
    ClearBlack();
    vbo.DrawIndexRange(map, 0, 6, GfxPrimitiveType::Triangles, 0, 4);
    EXPECT_EQ(CenterPixel(), (std::array<uint8_t, 4>{255, 0, 0, 255}));

    // Drawn this frame: mapping moves to another of the stream's buffers.
    CountingEntryPointsGLES3 entries;
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    const DataBufferGLES30* drawnFrom = vbo.GetStream(1).buffers[0];
    VertexStreamData mapped;
    ASSERT_TRUE(vbo.MapStream(mapped, 1));
    EXPECT_EQ(vbo.GetStream(1).current, 1);
    EXPECT_NE(vbo.GetStream(1).buffers[1], drawnFrom);
    EXPECT_EQ(counter.CountOf("glMapBufferRange(34962, 0, 16, 42)"), 1);
    EXPECT_EQ(mapped.stride, 4u);
    EXPECT_EQ(mapped.vertexCount, 4u);
    const uint32_t green = 0xFF00FF00;
    for (int v = 0; v < 4; ++v)
        std::memcpy(mapped.buffer + 4 * v, &green, 4);
    vbo.UnmapStream(1);
    EXPECT_FALSE(vbo.IsStreamMapped(1));
    ClearBlack();
    vbo.DrawIndexRange(map, 0, 6, GfxPrimitiveType::Triangles, 0, 4);
    EXPECT_EQ(CenterPixel(), (std::array<uint8_t, 4>{0, 255, 0, 255}));

    // A refused mapping answers false and marks nothing.
    CountingEntryPointsGLES3::refuseMappings = true;
    EXPECT_FALSE(vbo.MapStream(mapped, 1));
    EXPECT_FALSE(vbo.IsStreamMapped(1));
    CountingEntryPointsGLES3::refuseMappings = false;

    // The context lost its objects: the copies rebuild the buffers, with the last upload's data.
    GetBufferPoolGLES30().ForgetAll();
    vbo.RestoreBuffers();
    for (int s = 0; s < 2; ++s)
    {
        EXPECT_EQ(vbo.GetStream(s).current, 0);
        EXPECT_NE(vbo.GetStream(s).buffers[0], nullptr);
        EXPECT_EQ(vbo.GetStream(s).buffers[1], nullptr);
    }
    ClearBlack();
    vbo.DrawIndexRange(map, 0, 6, GfxPrimitiveType::Triangles, 0, 4);
    EXPECT_EQ(CenterPixel(), (std::array<uint8_t, 4>{255, 0, 0, 255}));
}

TEST_F(GLES30BuffersTest, QuadsAndCallerIndicesDrawFromPooledDynamicIndexBuffers)
{
    std::vector<uint8_t> bytes(16 * 12, 0);
    VertexBufferData data;
    data.channels[0] = ChannelInfo{0, 0, 0, 3};
    data.streams[0] = StreamInfo{1, 0, 12};
    data.buffer = bytes.data();
    data.bufferSize = static_cast<uint32_t>(bytes.size());
    data.vertexCount = 16;
    GLES3VBO& vbo = NewVBO();
    vbo.UploadVertices(data);
    std::vector<uint16_t> indices(16);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint16_t>(i);
    vbo.UploadIndices(indices.data(), 16);
    ShaderChannelMap map;
    map.Bind(0, 1);

    struct Case
    {
        GfxPrimitiveType topology;
        uint32_t indices;
        const char* draw;
        int primitives;
    };
    const Case cases[] = {
        {GfxPrimitiveType::Quads, 14, "glDrawElements(4, 18, 5123, null)", 6},
        {GfxPrimitiveType::Quads, 10, "glDrawElements(4, 12, 5123, null)", 4},
        {GfxPrimitiveType::Lines, 10, "glDrawElements(1, 10, 5123, null)", 5},
        {GfxPrimitiveType::Triangles, 12, "glDrawElements(4, 12, 5123, null)", 4},
    };
    BufferPoolGLES30& pool = GetBufferPoolGLES30();
    for (const Case& c : cases)
    {
        CountingGLESDispatch counter(&GetRealGLESDispatch());
        device->GetFrameStats().ResetFrame();
        const size_t pendingBefore = pool.GetPending().size();
        vbo.DrawIndexRange(map, 0, c.indices, c.topology, 0, 16);
        EXPECT_EQ(counter.CountOf(c.draw), 1) << c.indices << " indices";
        EXPECT_EQ(device->GetFrameStats().triangles, c.primitives);
        EXPECT_EQ(device->GetFrameStats().drawCalls, 1);
        if (c.topology == GfxPrimitiveType::Quads)
        {
            ASSERT_EQ(pool.GetPending().size(), pendingBefore + 1) << "the expansion's buffer waits for the GPU";
            EXPECT_EQ(pool.GetPending().back()->GetBinding(), kDataBufferDynamicIndices);
        }
    }

    // Caller indices: a binding-4 buffer of their bytes, drawn from offset 0.
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    device->GetFrameStats().ResetFrame();
    vbo.DrawWithIndices(map, indices.data(), 6, GfxPrimitiveType::Triangles, 2, 10, 16);
    EXPECT_EQ(counter.CountOf("glBufferData(34963, 12, ptr, 35048)"), 1);
    EXPECT_EQ(counter.CountOf("glDrawElements(4, 6, 5123, null)"), 1);
    EXPECT_EQ(device->GetFrameStats().vertexCount, 8);

    // Transform feedback writes stream 0 into a binding-2 buffer with storage.
    const GLuint feedback = vbo.GetFeedbackTargetBuffer();
    const DataBufferGLES30* target = vbo.GetStream(0).buffers[vbo.GetStream(0).current];
    EXPECT_EQ(target->GetName(), feedback);
    EXPECT_EQ(target->GetBinding(), kDataBufferFeedbackOutput);
    EXPECT_TRUE(target->HasStorage());
    EXPECT_GE(target->GetSize(), 16 * 12);
}

TEST_F(GLES30BuffersTest, DynamicBlocksUseClientMemoryBelow1024BytesAndMappedPoolBuffersAbove)
{
    DynamicGLES3VBO& dynamic = Dynamic();
    CountingEntryPointsGLES3 entries;
    struct Case
    {
        uint32_t vertices; // position only, 12 bytes each
        uint32_t indices;
        bool vertexBuffer, indexBuffer;
    };
    // 80 vertices: 960 bytes; 81: 972, 1,024 when rounded up to 64. 511 indices round up to 1,024 bytes.
    for (const Case& c : {Case{80, 6, false, false}, Case{81, 6, true, false}, Case{80, 512, false, true},
                          Case{10, 511, false, true}, Case{10, 480, false, false}})
    {
        CountingGLESDispatch counter(&GetRealGLESDispatch());
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(dynamic.AcquireBlock(1, c.vertices, c.indices, 0, &vertices, &indices));
        ASSERT_NE(vertices, nullptr);
        ASSERT_NE(indices, nullptr);
        EXPECT_EQ(dynamic.GetBlockVertexBuffer() != nullptr, c.vertexBuffer) << c.vertices << " vertices";
        EXPECT_EQ(dynamic.GetBlockIndexBuffer() != nullptr, c.indexBuffer) << c.indices << " indices";
        if (c.vertexBuffer)
        {
            EXPECT_EQ(dynamic.GetBlockVertexBuffer()->GetBinding(), kDataBufferDynamicVertices);
            EXPECT_EQ(counter.CountOf("glMapBufferRange(34962, 0, 1024, 58)"), 1);
        }
        else
            EXPECT_EQ(vertices, dynamic.GetVertexMemory().data());
        std::memset(vertices, 0, static_cast<size_t>(c.vertices) * 12);
        std::memset(indices, 0, static_cast<size_t>(c.indices) * 2);
        dynamic.ReleaseBlock(c.vertices, c.indices);
        EXPECT_EQ(counter.CountOf("glFlushMappedBufferRange("), (c.vertexBuffer ? 1 : 0) + (c.indexBuffer ? 1 : 0));
        EXPECT_EQ(counter.CountOf("glUnmapBuffer("), (c.vertexBuffer ? 1 : 0) + (c.indexBuffer ? 1 : 0));
    }

    // A refused mapping answers false; the caller draws nothing from the block.
    CountingEntryPointsGLES3::refuseMappings = true;
    void* vertices = nullptr;
    EXPECT_FALSE(dynamic.AcquireBlock(1, 200, 0, 1, &vertices, nullptr));
    EXPECT_EQ(vertices, nullptr);
    EXPECT_EQ(dynamic.GetBlockVertexBuffer(), nullptr);
    CountingEntryPointsGLES3::refuseMappings = false;
    dynamic.ReleaseBlock(200, 0);
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    dynamic.DrawBlock(PositionAndColorMap());
    EXPECT_EQ(counter.CountOf("glDraw"), 0);

    // A block acquired again before its release gives up its mapping first; a second release
    // touches nothing.
    ASSERT_TRUE(dynamic.AcquireBlock(1, 200, 0, 1, &vertices, nullptr));
    counter.Reset();
    ASSERT_TRUE(dynamic.AcquireBlock(1, 200, 0, 1, &vertices, nullptr));
    EXPECT_EQ(counter.CountOf("glUnmapBuffer("), 1);
    EXPECT_EQ(counter.CountOf("glMapBufferRange("), 1);
    dynamic.ReleaseBlock(200, 0);
    counter.Reset();
    dynamic.ReleaseBlock(200, 0);
    EXPECT_EQ(counter.CallCount(), 0);
}

TEST_F(GLES30BuffersTest, DynamicBlocksDrawAndCountEachType)
{
    DynamicGLES3VBO& dynamic = Dynamic();
    struct Case
    {
        int type;
        uint32_t vertices, indices;
        const char* draw;
        int primitives;
    };
    const Case cases[] = {
        {0, 12, 12, "glDrawElements(4, 12, 5123, ptr)", 4},
        {1, 12, 0, "glDrawArrays(5, 0, 12)", 10},
        {2, 12, 0, "glDrawElements(4, 18, 5123, null)", 6},
        {3, 12, 12, "glDrawElements(5, 12, 5123, ptr)", 10},
        {4, 12, 10, "glDrawElements(1, 10, 5123, ptr)", 10},
        {5, 12, 10, "glDrawElements(0, 10, 5123, ptr)", 20},
        {7, 12, 12, nullptr, 0},
    };
    const ShaderChannelMap map = PositionAndColorMap();
    for (const Case& c : cases)
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(dynamic.AcquireBlock(kPositionAndColor, c.vertices, c.indices, c.type, &vertices, &indices));
        std::memset(vertices, 0, c.vertices * 16);
        if (indices != nullptr)
            std::memset(indices, 0, c.indices * 2);
        dynamic.ReleaseBlock(c.vertices, c.indices);
        CountingGLESDispatch counter(&GetRealGLESDispatch());
        device->GetFrameStats().ResetFrame();
        dynamic.DrawBlock(map);
        const GfxDeviceStats& stats = device->GetFrameStats();
        if (c.draw == nullptr)
        {
            EXPECT_EQ(counter.CountOf("glDraw"), 0);
            EXPECT_EQ(stats.drawCalls, 0);
            continue;
        }
        EXPECT_EQ(counter.CountOf(c.draw), 1) << "type " << c.type;
        EXPECT_EQ(stats.drawCalls, 1);
        EXPECT_EQ(stats.triangles, c.primitives) << "type " << c.type;
        EXPECT_EQ(stats.primitiveCount, c.primitives);
        EXPECT_EQ(stats.vertexCount, static_cast<int>(c.vertices));
        EXPECT_EQ(stats.drawTicks, 0u);
    }
    ASSERT_NE(dynamic.GetQuadIndexBuffer(12), nullptr);
    EXPECT_EQ(dynamic.GetQuadIndexBuffer(12)->GetBinding(), kDataBufferStaticIndices);
}

TEST_F(GLES30BuffersTest, DynamicQuadsAreDrawnFromClientMemoryAndFromMappedBuffers)
{
    DynamicGLES3VBO& dynamic = Dynamic();
    const ShaderChannelMap map = PositionAndColorMap();
    struct Case
    {
        uint32_t quads;
        uint32_t rgba;
        bool pooled;
    };
    // One quad is 64 bytes (client memory); 16 quads are 1,024 (a pooled buffer).
    for (const Case& c : {Case{1, 0xFF0000FF, false}, Case{16, 0xFFFF0000, true}})
    {
        const uint32_t count = c.quads * 4;
        void* memory = nullptr;
        ASSERT_TRUE(dynamic.AcquireBlock(kPositionAndColor, count, 0, 2, &memory, nullptr));
        EXPECT_EQ(dynamic.GetBlockVertexBuffer() != nullptr, c.pooled);
        auto* out = static_cast<uint8_t*>(memory);
        const float corners[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        for (uint32_t v = 0; v < count; ++v)
        {
            std::memcpy(out + 16 * v, corners[v % 4], 12);
            std::memcpy(out + 16 * v + 12, &c.rgba, 4);
        }
        dynamic.ReleaseBlock(count, 0);
        ClearBlack();
        dynamic.DrawBlock(map);
        const std::array<uint8_t, 4> expected = {static_cast<uint8_t>(c.rgba), static_cast<uint8_t>(c.rgba >> 8),
                                                 static_cast<uint8_t>(c.rgba >> 16), 255};
        EXPECT_EQ(CenterPixel(), expected) << c.quads << " quads";
    }
}
} // namespace BuffersGLES30Test

namespace BuffersGLES30Test
{
TEST_F(GLES30BuffersTest, ALitFixedFunctionDrawThroughUniformBlocksMatchesThePlainUniformPath)
{
    // A quad facing the viewer, tilted 30 degrees about x, lit by one directional light.
    const float positions[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    const float normals[4][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    std::vector<uint8_t> bytes(96);
    std::memcpy(bytes.data(), positions, 48);
    std::memcpy(bytes.data() + 48, normals, 48);
    VertexBufferData data;
    data.channels[0] = ChannelInfo{0, 0, 0, 3};
    data.channels[1] = ChannelInfo{1, 0, 0, 3};
    data.streams[0] = StreamInfo{1, 0, 12};
    data.streams[1] = StreamInfo{2, 48, 12};
    data.buffer = bytes.data();
    data.bufferSize = 96;
    data.vertexCount = 4;
    GLES3VBO& vbo = NewVBO();
    vbo.UploadVertices(data);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    vbo.UploadIndices(indices, 6);
    ShaderChannelMap map;
    map.Bind(0, 1);
    map.Bind(1, 3);

    Matrix4x4f world;
    const float c = 0.8660254f, s = 0.5f;
    world.m_Data[5] = c;
    world.m_Data[6] = s;
    world.m_Data[9] = -s;
    world.m_Data[10] = c;
    device->SetWorldMatrix(world);
    device->SetFFLighting(true, false, 0);
    const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1}, ambient[4] = {0.1f, 0.1f, 0.1f, 1};
    device->SetMaterial(ambient, white, black, black, 0.0f);
    device->SetAmbient(ambient);
    GfxVertexLight light;
    light.type = LightType::Directional;
    // The direction the light travels: towards the quad, from above the viewer.
    light.position[1] = 0.6f;
    light.position[2] = -0.8f;
    light.color[0] = light.color[1] = light.color[2] = light.color[3] = 1.0f;
    device->SetLight(0, light);
    device->DisableLights(1);

    std::array<uint8_t, 4> drawn[2];
    for (bool uniformBuffers : {false, true})
    {
        GetGraphicsCaps().gles.hasUniformBuffers = uniformBuffers;
        CountingGLESDispatch counter(&GetRealGLESDispatch());
        CountingEntryPointsGLES3 entries;
        ClearBlack();
        vbo.DrawIndexRange(map, 0, 6, GfxPrimitiveType::Triangles, 0, 4);
        drawn[uniformBuffers] = CenterPixel();
        if (!uniformBuffers)
        {
            EXPECT_EQ(device->GetState().constantBuffers.GetBufferCount(), 0u);
            EXPECT_EQ(counter.CountOf("glBindBufferBase("), 0);
            continue;
        }
        ConstantBuffersGLES& buffers = device->GetState().constantBuffers;
        ASSERT_EQ(buffers.GetBufferCount(), 1u) << "the _ffTransform block";
        EXPECT_EQ(buffers.GetBindingPoint(0), 0);
        EXPECT_EQ(counter.CountOf("glBindBufferBase(35345, 0, "), 1);
        EXPECT_EQ(counter.CountOf("glUniformMatrix4fv("), 0) << "the transforms went into the block";

        // Applying a generated program resets every binding point before its own are set.
        buffers.Create(12345, 32);
        buffers.Find(12345, 5, 32);
        counter.Reset();
        vbo.DrawIndexRange(map, 0, 6, GfxPrimitiveType::Triangles, 0, 4);
        EXPECT_EQ(buffers.GetBindingPoint(1), -1);
        EXPECT_EQ(counter.CountOf("glBindBufferBase(35345, 5, "), 0);
        EXPECT_EQ(counter.CountOf("glBufferData(35345, "), 1) << "only the new buffer was dirty";
    }
    EXPECT_GT(drawn[0][0], 40) << "lit";
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_NEAR(drawn[0][channel], drawn[1][channel], 1) << "channel " << channel;
    device->SetFFLighting(false, false, 0);
}
} // namespace BuffersGLES30Test

namespace BuffersGLES30Test
{
// The normal matrix in a std140 block keeps its columns 16 bytes apart; written as nine packed
// floats its second and third columns would be read from the wrong places.
TEST_F(GLES30BuffersTest, ANormalMatrixInAUniformBlockIsWrittenAtTheBlocksMatrixStride)
{
    const char* text = R"(!!GLES#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
layout(std140) uniform Transforms { highp mat4 glstate_matrix_mvp; mediump mat3 _glesNormalMatrix; };
out lowp vec4 color;
void main() { color = vec4(_glesNormalMatrix[2] * 0.5 + 0.5, 1.0); gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
in lowp vec4 color;
out lowp vec4 _glesFragData;
void main() { _glesFragData = color; }
#endif
)";
    GpuProgramParameters parameters;
    std::unique_ptr<GpuProgram> program(device->CreateGpuProgram(text, parameters));
    ASSERT_TRUE(program != nullptr && program->IsSupported());
    GpuProgramParamTable& table = *parameters.paramTable;
    table.FinalizeIfChanged();
    const BuiltinParamIndex& normal = table.GetBuiltinParams().entries[14];
    ASSERT_NE(normal.constantBufferID, -1) << "the normal matrix lives in the block";
    EXPECT_EQ(normal.matrixStride, 16);

    ShaderPropertySheet properties;
    std::vector<uint8_t> values(static_cast<size_t>(table.GetValueSize()) + 16);
    table.WriteValues(&properties, values.data());
    GpuProgram* programs[kShaderTypeCount] = {program.get()};
    const GpuProgramParamTable* tables[kShaderTypeCount] = {&table};
    const uint8_t* valueBlocks[kShaderTypeCount] = {values.data()};
    device->SetShadersThreadable(programs, tables, valueBlocks);

    // Tilted 30 degrees about x: the third column of the normal matrix is (0, -0.5, 0.866).
    Matrix4x4f world;
    world.m_Data[5] = 0.8660254f;
    world.m_Data[6] = 0.5f;
    world.m_Data[9] = -0.5f;
    world.m_Data[10] = 0.8660254f;
    device->SetWorldMatrix(world);
    std::vector<uint8_t> bytes;
    GLES3VBO& vbo = NewVBO();
    VertexBufferData data = QuadData(bytes, 0xFFFFFFFF);
    data.channels[2] = ChannelInfo{};
    data.streams[1] = StreamInfo{};
    vbo.UploadVertices(data);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    vbo.UploadIndices(indices, 6);
    ShaderChannelMap map;
    map.Bind(0, 1);
    ClearBlack();
    vbo.DrawIndexRange(map, 0, 6, GfxPrimitiveType::Triangles, 0, 4);
    const std::array<uint8_t, 4> pixel = CenterPixel();
    const int expected[4] = {128, 64, 238, 255};
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_NEAR(pixel[channel], expected[channel], 2) << "channel " << channel;
    GpuProgram* none[kShaderTypeCount] = {};
    device->SetShadersThreadable(none, tables, valueBlocks);
}
} // namespace BuffersGLES30Test

namespace BuffersGLES30Test
{
// A program's block values (and the built-in scale) are written into the device's buffer of
// the block, and the buffer bound at the block's point is its own even after another program's
// buffer used that point.
TEST_F(GLES30BuffersTest, GlslBlockValuesReachTheProgramThroughTheirOwnBinding)
{
    const char* text = R"(!!GLES#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
layout(std140) uniform Tint { lowp vec4 _Tint; mediump vec4 kesto_Scale; };
out lowp vec4 _glesFragData;
void main() { _glesFragData = _Tint + vec4(0.0, 0.0, kesto_Scale.w, 0.0); }
#endif
)";
    GpuProgramParameters parameters;
    std::unique_ptr<GpuProgram> program(device->CreateGpuProgram(text, parameters));
    ASSERT_TRUE(program != nullptr && program->IsSupported());
    GpuProgramParamTable& table = *parameters.paramTable;
    table.FinalizeIfChanged();
    ASSERT_EQ(device->GetState().constantBuffers.GetBufferCount(), 1u) << "the program's block has its buffer";

    // A fixed-function draw first: its transform block takes binding point 0 as well.
    std::vector<uint8_t> bytes;
    GLES3VBO& vbo = NewVBO();
    vbo.UploadVertices(QuadData(bytes, 0xFFFFFFFF));
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    vbo.UploadIndices(indices, 6);
    const ShaderChannelMap map = PositionAndColorMap();
    ClearBlack();
    vbo.DrawIndexRange(map, 0, 6, GfxPrimitiveType::Triangles, 0, 4);
    EXPECT_EQ(CenterPixel(), (std::array<uint8_t, 4>{255, 255, 255, 255}));
    ASSERT_EQ(device->GetState().constantBuffers.GetBufferCount(), 2u);

    ShaderPropertySheet properties;
    const float green[4] = {0, 1, 0, 1};
    properties.SetVector(FastPropertyName::FromString("_Tint"), green);
    std::vector<uint8_t> values(static_cast<size_t>(table.GetValueSize()) + 16);
    table.WriteValues(&properties, values.data());
    GpuProgram* programs[kShaderTypeCount] = {program.get()};
    const GpuProgramParamTable* tables[kShaderTypeCount] = {&table};
    const uint8_t* valueBlocks[kShaderTypeCount] = {values.data()};
    device->SetShadersThreadable(programs, tables, valueBlocks);
    device->SetBuiltinScale(0.5f);
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    CountingEntryPointsGLES3 entries;
    ClearBlack();
    vbo.DrawIndexRange(map, 0, 6, GfxPrimitiveType::Triangles, 0, 4);
    const std::array<uint8_t, 4> pixel = CenterPixel();
    const int expected[4] = {0, 255, 128, 255};
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_NEAR(pixel[channel], expected[channel], 1) << "channel " << channel;
    EXPECT_EQ(counter.CountOf("glBindBufferBase("), 1) << "only the drawn program's block is bound";
    EXPECT_EQ(device->GetState().constantBuffers.GetBindingPoint(1), -1);
    GpuProgram* none[kShaderTypeCount] = {};
    device->SetShadersThreadable(none, tables, valueBlocks);
}
} // namespace BuffersGLES30Test
