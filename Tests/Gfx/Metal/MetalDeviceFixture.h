#pragma once

#include "Kits/Metal/MetalCommandBuffer.h"
#include "Kits/Metal/MetalDebugLayer.h"
#include "Kits/Metal/MetalDevice.h"
#include "Kits/Metal/MetalFrameworkBundle.h"
#include "Kits/Metal/MetalTexture.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Gfx/GraphicsHelper.h"
#include "Runtime/Gfx/Metal/AppShellMetal.h"
#include "Runtime/Gfx/Metal/GfxDeviceMetal.h"
#include "Runtime/Gfx/Metal/RenderPassMetal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A shell with a Metal device whose GPU completes work only when a test says, and the Metal
// device made through the real creation path and current for the test. At the end the device
// is destroyed, and every Metal object must be gone with no validation error left.
class MetalDeviceTest : public ::testing::Test
{
protected:
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 600;

    void SetUp() override;
    void TearDown() override;

    // The shell's frame start on the display's back buffer (colour and depth textures of the
    // screen size), as the shell does it.
    void BeginShellFrame();
    // Takes the frame's command buffer, commits it and lets the GPU complete it; its records.
    std::vector<MTLCommandRecord> EndShellFrame();
    // The records of the command buffer still being filled.
    const std::vector<MTLCommandRecord>& CurrentRecords() const;
    // Records of one kind in the list.
    static std::vector<MTLCommandRecord> OfKind(const std::vector<MTLCommandRecord>& records, MTLCommandKind kind);

    GfxDeviceMetal& Device() { return *m_Device; }

    MTLDevice* m_MetalDevice = nullptr;
    MTLCommandQueue* m_Queue = nullptr;
    MTLFrameworkBundle* m_Bundle = nullptr;
    GfxDeviceMetal* m_Device = nullptr;
    RenderSurfaceMetal m_ShellColor;
    RenderSurfaceMetal m_ShellDepth;
    uint64_t m_Frame = 0;
    int m_WindowRect[4] = {-1, -1, -1, -1};
    bool m_ExpectValidationErrors = false;
    GfxDevice* m_PreviousDevice = nullptr;
    GraphicsCaps m_SavedCaps;
    size_t m_LiveBefore = 0;
    // What device creation printed.
    std::string m_CreationText;
};
