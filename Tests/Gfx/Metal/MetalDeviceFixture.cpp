#include "Tests/Gfx/Metal/MetalDeviceFixture.h"

#include "Tests/Support/ConsoleCapture.h"

namespace
{
MetalDeviceTest* g_MetalFixture = nullptr;
MTLDevice* g_MetalShellDevice = nullptr;
MTLCommandQueue* g_MetalShellQueue = nullptr;
MTLFrameworkBundle* g_MetalShellBundle = nullptr;
int g_MetalClearPassesApplied = 0;

// The clear material's eight passes, as the shader library provides them.
int MetalClearPassCount() { return 8; }
void MetalApplyClearPass(int) { ++g_MetalClearPassesApplied; }
}

void MetalDeviceTest::SetUp()
{
    MetalSetPrintValidationErrors(false);
    MetalClearValidationErrors();
    m_LiveBefore = MetalLiveObjectCount();
    m_SavedCaps = GetGraphicsCaps();
    m_MetalDevice = new MTLDevice("Test GPU", MTLTimelineMode::Manual);
    m_Queue = m_MetalDevice->newCommandQueue();
    m_Bundle = MTLLoadFrameworkBundle(kMetalFrameworkPath);
    g_MetalFixture = this;
    g_MetalShellDevice = m_MetalDevice;
    g_MetalShellQueue = m_Queue;
    g_MetalShellBundle = m_Bundle;
    AppShellMetalHooks hooks;
    hooks.device = [] { return g_MetalShellDevice; };
    hooks.commandQueue = [] { return g_MetalShellQueue; };
    hooks.frameworkBundle = [] { return g_MetalShellBundle; };
    hooks.renderingSize = [](int& w, int& h) {
        w = kScreenWidth;
        h = kScreenHeight;
    };
    hooks.setWindowRect = [](int x, int y, int w, int h) {
        g_MetalFixture->m_WindowRect[0] = x;
        g_MetalFixture->m_WindowRect[1] = y;
        g_MetalFixture->m_WindowRect[2] = w;
        g_MetalFixture->m_WindowRect[3] = h;
    };
    SetAppShellMetalHooks(hooks);
    ClearShaderHooks clear;
    clear.activePassCount = MetalClearPassCount;
    clear.applyPass = MetalApplyClearPass;
    SetClearShaderHooks(clear);

    m_PreviousDevice = GetCurrentGfxDevice();
    {
        ConsoleCapture console;
        m_Device = static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetal());
        m_CreationText = console.Text();
    }
    ASSERT_NE(m_Device, nullptr);
    SetCurrentGfxDevice(m_Device);

    for (RenderSurfaceMetal* record : {&m_ShellColor, &m_ShellDepth})
    {
        record->width = kScreenWidth;
        record->height = kScreenHeight;
        record->backBuffer = true;
    }
    m_ShellDepth.colorSurface = false;
    MTLTextureDescriptor* descriptor = MTLTextureDescriptor::texture2DDescriptorWithPixelFormat(
        MTLPixelFormatBGRA8Unorm, kScreenWidth, kScreenHeight, false);
    m_ShellColor.texture = m_MetalDevice->newTextureWithDescriptor(descriptor);
    descriptor->setPixelFormat(MTLPixelFormatDepth32Float);
    m_ShellDepth.texture = m_MetalDevice->newTextureWithDescriptor(descriptor);
    MetalRelease(descriptor);
}

void MetalDeviceTest::TearDown()
{
    if (MTLCommandBuffer* pending = MetalTakeCommandBuffer())
    {
        pending->commit();
        MetalRelease(pending);
    }
    m_Queue->CompleteCommitted();
    DestroyGfxDeviceMetal(m_Device);
    SetCurrentGfxDevice(m_PreviousDevice);
    SetAppShellMetalHooks(AppShellMetalHooks());
    SetClearShaderHooks(ClearShaderHooks());
    for (RenderSurfaceMetal* record : {&m_ShellColor, &m_ShellDepth})
    {
        MetalRelease(record->texture);
        MetalRelease(record->secondTexture);
    }
    MetalRelease(m_Bundle);
    MetalRelease(m_Queue);
    MetalRelease(m_MetalDevice);
    GetGraphicsCaps() = m_SavedCaps;
    MetalClearInjectedFailures();
    EXPECT_EQ(MetalLiveObjectCount(), m_LiveBefore) << MetalDescribeLiveObjects();
    if (!m_ExpectValidationErrors)
    {
        EXPECT_TRUE(MetalValidationErrors().empty()) << MetalValidationErrors().front();
    }
    MetalClearValidationErrors();
    MetalSetPrintValidationErrors(true);
    g_MetalFixture = nullptr;
}

void MetalDeviceTest::BeginShellFrame()
{
    MetalBeginFrameRendering(&m_ShellColor, &m_ShellDepth, ++m_Frame);
    m_Device->BeginFrame();
}

std::vector<MTLCommandRecord> MetalDeviceTest::EndShellFrame()
{
    m_Device->EndFrame();
    m_Device->PresentFrame();
    MTLCommandBuffer* buffer = MetalTakeCommandBuffer();
    if (buffer == nullptr)
        return {};
    const uint64_t frame = m_Frame;
    buffer->addCompletedHandler([frame](MTLCommandBuffer*) { MetalFrameCompleted(frame); });
    buffer->commit();
    m_Queue->CompleteCommitted();
    std::vector<MTLCommandRecord> records = buffer->records();
    MetalRelease(buffer);
    return records;
}

const std::vector<MTLCommandRecord>& MetalDeviceTest::CurrentRecords() const
{
    static const std::vector<MTLCommandRecord> kNone;
    return MetalCurrentCommandBuffer() != nullptr ? MetalCurrentCommandBuffer()->records() : kNone;
}

std::vector<MTLCommandRecord> MetalDeviceTest::OfKind(const std::vector<MTLCommandRecord>& records, MTLCommandKind kind)
{
    std::vector<MTLCommandRecord> found;
    for (const MTLCommandRecord& record : records)
        if (record.kind == kind)
            found.push_back(record);
    return found;
}
