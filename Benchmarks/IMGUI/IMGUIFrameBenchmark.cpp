// The immediate-mode GUI's frame with 50 controls (25 buttons and 25 labels, each with a
// bordered background and a short text): one event pass and one repaint per frame through the
// GUI state, on the OpenGL ES 2.0 device (target: 0 allocations per frame after the first),
// against the same 50 DrawGUITexture calls made directly.
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/IMGUI/DrawGUITexture.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/ObjectGUIState.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/IMGUI/IMGUIFixture.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

namespace
{
constexpr int kWidth = 320, kHeight = 240;
constexpr int kControlPairs = 25;

size_t s_Allocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_Allocations;
}

// The device, a font, a background texture and the two styles, made once for both benchmarks.
struct GUIBench
{
    GUIBench()
    {
        SetHostSurfaceWantsWindow(false);
        SetHostSurfaceSize(kWidth, kHeight);
        if (HostGLOpenDisplay(false, 0, 0) == HostGLPlatform::NoDisplay)
            return;
        SetSelectedRenderingAPI(2);
        RegisterGfxDeviceGLES20();
        device = static_cast<GfxDeviceGLES20*>(CreateGfxDeviceGLES20());
        SetCurrentGfxDevice(device);
        font = MakeGUITestFont(made);
        GUIStyle::SetDefaultFont(font);
        background = MakeFramedTexture(made, 12, 3, ColorRGBA(30, 60, 200), ColorRGBA(150, 190, 255));
        button.m_Normal.m_Background = PPtr<Texture2D>(background);
        button.m_Border = RectOffset{3, 3, 3, 3};
        button.m_Alignment = 4;
        label.m_Normal.m_Background = PPtr<Texture2D>(background);
        label.m_Border = RectOffset{3, 3, 3, 3};
        label.m_Padding = RectOffset{4, 4, 2, 2};
        for (int i = 0; i < kControlPairs; ++i)
        {
            std::snprintf(buttonTexts[i].data(), buttonTexts[i].size(), "Button %d", i);
            std::snprintf(labelTexts[i].data(), labelTexts[i].size(), "Label %d", i);
        }
    }
    ~GUIBench() { GUIStyle::SetDefaultFont(nullptr); }

    static Rectf ButtonRect(int i) { return Rectf(4.0f + (i % 5) * 62.0f, 4.0f + (i / 5) * 46.0f, 58.0f, 20.0f); }
    static Rectf LabelRect(int i) { return Rectf(4.0f + (i % 5) * 62.0f, 26.0f + (i / 5) * 46.0f, 58.0f, 18.0f); }

    // One pass of the 50 controls with the event.
    void Pass(EventType type)
    {
        GUIState& state = GetGUIState();
        EventRecord event;
        event.type = type;
        event.mousePositionX = event.mousePositionY = -10.0f;
        state.SetEvent(event);
        state.SetScreenRect(Rectf(0.0f, 0.0f, kWidth, kHeight));
        state.BeginOnGUI(objectState);
        for (int i = 0; i < kControlPairs; ++i)
        {
            GUIButton(state, ButtonRect(i), MakeTempGUIContent(buttonTexts[i].data()), button);
            GUILabel(state, LabelRect(i), MakeTempGUIContent(labelTexts[i].data()), label);
        }
        state.EndOnGUI();
    }
    void Frame()
    {
        device->BeginFrame();
        device->SetViewport(0, 0, kWidth, kHeight);
        Pass(EventType::MouseDown);
        Pass(EventType::Repaint);
        device->EndFrame();
    }

    MadeObjects made;
    GfxDeviceGLES20* device = nullptr;
    Font* font = nullptr;
    Texture2D* background = nullptr;
    GUIStyle button, label;
    ObjectGUIState objectState;
    std::array<std::array<char, 16>, kControlPairs> buttonTexts{}, labelTexts{};
};

GUIBench* Bench()
{
    static GUIBench* bench = new GUIBench;
    return bench->device != nullptr ? bench : nullptr;
}

void BM_GUIFrameOf50Controls(benchmark::State& state)
{
    GUIBench* bench = Bench();
    if (bench == nullptr)
    {
        state.SkipWithError("no EGL display");
        return;
    }
    bench->Frame();
    bench->Frame();
    s_Allocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
        bench->Frame();
    SetAllocationObserver(nullptr);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(s_Allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GUIFrameOf50Controls);

// The backgrounds alone, drawn directly: what the GUI's frame costs beyond its drawing.
void BM_Direct50DrawGUITextureCalls(benchmark::State& state)
{
    GUIBench* bench = Bench();
    if (bench == nullptr)
    {
        state.SkipWithError("no EGL display");
        return;
    }
    const Rectf whole(0.0f, 0.0f, 1.0f, 1.0f);
    const ColorRGBA white(255, 255, 255, 255);
    for (auto _ : state)
    {
        bench->device->BeginFrame();
        bench->device->SetViewport(0, 0, kWidth, kHeight);
        for (int i = 0; i < kControlPairs; ++i)
        {
            DrawGUITexture(GUIBench::ButtonRect(i), bench->background, whole, 3, 3, 3, 3, white, nullptr);
            DrawGUITexture(GUIBench::LabelRect(i), bench->background, whole, 3, 3, 3, 3, white, nullptr);
        }
        bench->device->EndFrame();
    }
}
BENCHMARK(BM_Direct50DrawGUITextureCalls);
} // namespace
