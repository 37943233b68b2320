// The sample's Sample.MeshMaker script as it runs in the scene: its two quads (a mesh built with
// vertices, uv and triangles; a "Diffuse" material tinted and textured with a checker drawn by
// SetPixel, and a material made from shader text) drawn on llvmpipe and compared with a golden
// frame. The quads are drawn through the mesh and material seams alone (the player's camera
// draws them with the whole scene): each material's first pass, then the mesh at its object's
// place, seen from the sample camera's place.
#include "Game/Sample/SampleMeshMaker.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightShaderParameters.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Renderers/DrawMesh.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/Assets/ShaderRuntime.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Sample/SampleApplicationData.h"
#include "Tests/Sample/ScriptedFrameEngine.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
// 2·√π: a white ambient colour as the constant spherical-harmonics coefficient.
constexpr float kWhiteAmbientSH = 3.5449077f;
constexpr int kFrameWidth = 96;
constexpr int kFrameHeight = 64;

// In a process of its own (the script runtime and the engine's classes stay started): runs the
// script's Start, draws its quads and writes the frame's RGBA bytes to the file. Exits 0 when
// the frame was written, 2 without an EGL display.
[[noreturn]] void DrawScriptedQuads(const std::string& frameFile)
{
    if (!OpenHeadlessGLDisplay(kFrameWidth, kFrameHeight))
        ExitRemovingTemporaryDirectories(2);
    ConsoleCapture quiet;
    GfxDeviceGLES20* device = StartScriptedFrameEngine();
    // The player's "Diffuse", as the default resources carry it.
    Shader* diffuse = ConstructEngineObject<Shader>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(diffuse);
    diffuse->Reset();
    for (const BuiltinShaderText& named : GetNamedShaderTexts())
        if (named.fileName == std::string("Diffuse"))
            diffuse->ParseText(named.text);
    diffuse->Awaken(AwakeMode::CreatedFromCode);

    auto* holder = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    holder->ctor(lintra::NewStringUTF8("Mesh Maker"));
    auto* maker = lintra::As<Sample::MeshMaker>(holder->AddComponent(KestoEngine::TypeObjectOf<Sample::MeshMaker>()));
    if (maker == nullptr)
        ExitRemovingTemporaryDirectories(4);
    maker->Start();

    // The sample camera: at (0, 1, -10) looking along z, 60 degrees high.
    Matrix4x4f projection, view;
    projection.SetPerspective(60.0f, static_cast<float>(kFrameWidth) / kFrameHeight, 0.3f, 1000.0f);
    view.SetTranslate(Vector3f(0.0f, -1.0f, 10.0f));
    view.Get(2, 0) = -view.Get(2, 0);
    view.Get(2, 1) = -view.Get(2, 1);
    view.Get(2, 2) = -view.Get(2, 2);
    view.Get(2, 3) = -view.Get(2, 3);
    device->BeginFrame();
    const float background[4] = {0.1f, 0.1f, 0.15f, 1.0f};
    device->Clear(3, background, 1.0f, 0);
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(view);
    // "Diffuse" lights its base pass: a white ambient term and no light shows the texture as drawn.
    float whiteAmbient[kLightProbeCoefficientCount] = {};
    whiteAmbient[0] = whiteAmbient[1] = whiteAmbient[2] = kWhiteAmbientSH;
    SetSHConstants(whiteAmbient, *device);
    for (const char* name : {"Scripted Quad", "Text Shader Quad"})
    {
        ::GameObject* quad = ScriptingObjectToGameObject(KestoEngine::GameObject::Find(lintra::NewStringUTF8(name)));
        if (quad == nullptr)
            ExitRemovingTemporaryDirectories(5);
        auto* filter = static_cast<MeshFilter*>(quad->FindComponentExact(MeshFilter::kClassID));
        auto* renderer = static_cast<Renderer*>(quad->FindComponentDerivedFrom(Renderer::kClassID));
        if (filter == nullptr || renderer == nullptr)
            ExitRemovingTemporaryDirectories(5);
        ::Mesh* mesh = filter->GetSharedMesh();
        ::Material* material = renderer->GetMaterial(0);
        if (mesh == nullptr || material == nullptr)
            ExitRemovingTemporaryDirectories(6);
        const ShaderChannelMap* channels = material->ApplyPass(0);
        if (channels == nullptr)
            ExitRemovingTemporaryDirectories(7);
        Matrix4x4f world;
        world.SetTranslate(quad->GetTransform()->GetPosition());
        DrawMeshWithMatrix(*channels, *mesh, world, -1, 0);
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(kFrameWidth) * kFrameHeight * 4);
    if (!device->CaptureScreenshot(0, 0, kFrameWidth, kFrameHeight, rgba.data()))
        ExitRemovingTemporaryDirectories(8);
    device->EndFrame();
    std::ofstream(frameFile, std::ios::binary).write(reinterpret_cast<const char*>(rgba.data()),
                                                      static_cast<std::streamsize>(rgba.size()));
    ExitRemovingTemporaryDirectories(0);
}
} // namespace

TEST(ScriptedMeshFrame, TheMeshMakersQuadsMatchTheGoldenFrame)
{
    // The drawing process runs this test anew: it is told the parent's file through the
    // environment.
    constexpr const char* kFrameFileVariable = "KESTO_SCRIPTED_QUADS_FRAME";
    TemporaryDirectory folder;
    const char* parentFile = std::getenv(kFrameFileVariable);
    const std::string frameFile = parentFile != nullptr ? parentFile : folder.Path() + "/frame.rgba";
    setenv(kFrameFileVariable, frameFile.c_str(), 1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DrawScriptedQuads(frameFile), ::testing::ExitedWithCode(0), "");
    unsetenv(kFrameFileVariable);
    std::ifstream input(frameFile, std::ios::binary);
    const std::vector<uint8_t> rgba((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rgba.size(), static_cast<size_t>(kFrameWidth) * kFrameHeight * 4);
    ExpectMatchesGoldenFrame(
        (std::filesystem::path(__FILE__).parent_path() / "Golden" / "scripted_quads.png").string(), kFrameWidth,
        kFrameHeight, rgba);
}
