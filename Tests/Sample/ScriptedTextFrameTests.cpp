// The sample's Sample.TextMaker script as it runs in the scene: its line, laid out by a text
// generator with the built-in font into a mesh of four vertices a glyph, drawn on llvmpipe with
// the font's material and compared with a golden frame; then drawn again after a request that
// outgrew the font's glyph texture, which the script answered from the font's rebuild callback
// by laying the line out anew (stale texture coordinates would not match). As for the mesh
// maker's quads, the scene's render loop does not draw it yet, so the mesh is drawn through the
// material and mesh seams it will use.
#include "Game/Sample/SampleTextMaker.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Player/BuiltinResourceFile.h"
#include "Runtime/Player/BuiltinResourceTable.h"
#include "Runtime/Renderers/DrawMesh.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ShaderRuntime.h"
#include "Runtime/Text/Fonts/Font.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tests/Sample/SampleApplicationData.h"
#include "Tests/Sample/ScriptedFrameEngine.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace scriptedtextframe
{
constexpr int kFrameWidth = 128;
constexpr int kFrameHeight = 48;
constexpr size_t kFrameBytes = static_cast<size_t>(kFrameWidth) * kFrameHeight * 4;

bool DrawScriptedText(GfxDeviceGLES20& device, std::vector<uint8_t>& rgba)
{
    ::GameObject* text = ScriptingObjectToGameObject(KestoEngine::GameObject::Find(lintra::NewStringUTF8("Scripted Text")));
    if (text == nullptr)
        return false;
    auto* filter = static_cast<MeshFilter*>(text->FindComponentExact(MeshFilter::kClassID));
    auto* renderer = static_cast<Renderer*>(text->FindComponentDerivedFrom(Renderer::kClassID));
    if (filter == nullptr || renderer == nullptr || filter->GetSharedMesh() == nullptr ||
        static_cast<Material*>(renderer->GetMaterial(0)) == nullptr)
        return false;
    // The sample camera at (0, 1, -10) looking along z; the line sits 4 units in front of it.
    Matrix4x4f projection, view;
    projection.SetPerspective(30.0f, static_cast<float>(kFrameWidth) / kFrameHeight, 0.3f, 1000.0f);
    view.SetTranslate(Vector3f(0.0f, -1.0f, 10.0f));
    for (int column = 0; column < 4; ++column)
        view.Get(2, column) = -view.Get(2, column);
    device.BeginFrame();
    const float background[4] = {0.1f, 0.1f, 0.15f, 1.0f};
    device.Clear(3, background, 1.0f, 0);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    Material* material = renderer->GetMaterial(0);
    const ShaderChannelMap* channels = material->ApplyPass(0);
    if (channels == nullptr)
        return false;
    // At the camera's height, so the narrow frame shows the line alone.
    const Vector3f position = text->GetTransform()->GetPosition();
    Matrix4x4f world;
    world.SetTranslate(Vector3f(position.x, 1.0f, position.z));
    DrawMeshWithMatrix(*channels, *filter->GetSharedMesh(), world, -1, 0);
    // Read bottom row first; kept top row first, as the frame is seen.
    std::vector<uint8_t> bottomUp(kFrameBytes);
    const bool captured = device.CaptureScreenshot(0, 0, kFrameWidth, kFrameHeight, bottomUp.data());
    device.EndFrame();
    rgba.resize(kFrameBytes);
    const size_t row = 4 * static_cast<size_t>(kFrameWidth);
    for (int y = 0; y < kFrameHeight; ++y)
        std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>((kFrameHeight - 1 - y) * row), row,
                    rgba.begin() + static_cast<ptrdiff_t>(y * row));
    return captured;
}

// In a process of its own (the script runtime and the engine's classes stay started): runs the
// script's Start over the default resources, draws its line, makes the font rebuild its texture
// and draws it again; writes both frames' RGBA bytes to the file. Exits 0 when they were
// written, 2 without an EGL display.
[[noreturn]] void RunTextMaker(const std::string& frameFile, const std::string& resources)
{
    if (!OpenHeadlessGLDisplay(kFrameWidth, kFrameHeight))
        ExitRemovingTemporaryDirectories(2);
    ConsoleCapture quiet;
    GfxDeviceGLES20* device = StartScriptedFrameEngine();
    InitPersistentManager();
    if (!WriteDefaultResourcesFile(resources))
        ExitRemovingTemporaryDirectories(4);
    GetPersistentManager().SetPathRemap("library/kesto default resources", resources);
    GetBuiltinResourceTable().Initialize();

    auto* holder = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    holder->ctor(lintra::NewStringUTF8("Text Maker"));
    auto* maker = lintra::As<Sample::TextMaker>(holder->AddComponent(KestoEngine::TypeObjectOf<Sample::TextMaker>()));
    if (maker == nullptr)
        ExitRemovingTemporaryDirectories(5);
    maker->Start();
    std::vector<uint8_t> first, second;
    if (!DrawScriptedText(*device, first))
        ExitRemovingTemporaryDirectories(6);

    ::Font* font = ScriptingObjectToFont(maker->m_Font);
    const uint32_t rebuilds = font->GetTextureRebuildCount();
    maker->m_Font->RequestCharactersInTexture(
        lintra::NewStringUTF8("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"), 48);
    if (font->GetTextureRebuildCount() != rebuilds + 1 || maker->m_Rebuilds != static_cast<int32_t>(rebuilds + 1))
        ExitRemovingTemporaryDirectories(7);
    if (!DrawScriptedText(*device, second))
        ExitRemovingTemporaryDirectories(8);
    std::ofstream output(frameFile, std::ios::binary);
    output.write(reinterpret_cast<const char*>(first.data()), static_cast<std::streamsize>(first.size()));
    output.write(reinterpret_cast<const char*>(second.data()), static_cast<std::streamsize>(second.size()));
    output.close();
    ExitRemovingTemporaryDirectories(0);
}

TEST(ScriptedTextFrame, TheTextMakersLineMatchesTheGoldenFrameBeforeAndAfterARebuild)
{
    // The drawing process runs this test anew: it is told the parent's files through the
    // environment.
    constexpr const char* kFolderVariable = "KESTO_SCRIPTED_TEXT_FOLDER";
    TemporaryDirectory folder;
    const char* parentFolder = std::getenv(kFolderVariable);
    const std::string base = parentFolder != nullptr ? parentFolder : folder.Path();
    setenv(kFolderVariable, base.c_str(), 1);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string frameFile = base + "/frames.rgba";
    EXPECT_EXIT(RunTextMaker(frameFile, base + "/kesto default resources"), ::testing::ExitedWithCode(0), "");
    unsetenv(kFolderVariable);
    std::ifstream input(frameFile, std::ios::binary);
    const std::vector<uint8_t> rgba((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rgba.size(), 2 * kFrameBytes);
    const std::string golden =
        (std::filesystem::path(__FILE__).parent_path() / "Golden" / "scripted_text.png").string();
    ExpectMatchesGoldenFrame(golden, kFrameWidth, kFrameHeight, std::vector<uint8_t>(rgba.begin(), rgba.begin() + kFrameBytes));
    ExpectMatchesGoldenFrame(golden, kFrameWidth, kFrameHeight, std::vector<uint8_t>(rgba.begin() + kFrameBytes, rgba.end()));
}
} // namespace scriptedtextframe
