#pragma once
// Cameras that really render: the culling fixture's cameras and renderers on a headless OpenGL ES
// 2.0 device, with shaders made from text, materials on them, and the frame read back. Cameras
// render themselves (no frame hook) and the registry's window is the device's surface.
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"
#include "Runtime/Textures/TempBufferPool.h"
#include "Tests/Camera/CullingFixture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"

#include <string>
#include <vector>

class CameraRenderTest : public CameraCullingTest
{
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 32;

    void SetUp() override
    {
        CameraCullingTest::SetUp();
        GetCameraFrameHooks().renderCamera = nullptr;
        if (!OpenHeadlessGLDisplay(kWidth, kHeight))
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        m_Device = CreatePlainDeviceGLES20();
        ASSERT_NE(m_Device, nullptr);
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, kWidth, kHeight));
        // The player's start makes the pool depth textures come from.
        if (GetTempBufferPoolIfExists() == nullptr)
            CreateTempBufferPool();
    }

    void TearDown() override
    {
        SetLinearColorSpace(false);
        // The pool's textures (also those a render took) go while their device is still there.
        DestroyTempBufferPool();
        CameraCullingTest::TearDown();
        if (m_Device != nullptr)
            DestroyPlainDeviceGLES20(m_Device);
    }

    Shader* MakeShader(const std::string& text)
    {
        Shader* shader = m_Made.Make<Shader>();
        EXPECT_TRUE(shader->ParseText(text)) << text;
        return shader;
    }

    Material* MakeMaterial(Shader* shader)
    {
        Material* material = m_Made.Make<Material>();
        material->SetShader(shader);
        return material;
    }

    // A shader of one subshader with the tags, whose passes each draw one constant colour.
    Shader* MakeColorShader(const char* name, const std::string& tags, const std::vector<std::string>& colors)
    {
        std::string text = std::string("Shader \"") + name + "\" { SubShader { " + tags + " ";
        for (const std::string& color : colors)
            text += "Pass { ZWrite Off Cull Off Fog { Mode Off } Color (" + color + ") } ";
        return MakeShader(text + "} }");
    }

    std::vector<uint8_t> ReadFrame()
    {
        std::vector<uint8_t> frame(4 * kWidth * kHeight);
        EXPECT_TRUE(m_Device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.data()));
        return frame;
    }

    RGBAPixel PixelAt(int x, int y) { return FramePixel(ReadFrame(), kWidth, x, y); }

    GfxDeviceGLES20* m_Device = nullptr;
};
