#include "Classes/KestoSampleFrame.h"

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/VBO.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/ObjectGUIState.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/TextGenerator.h"
#include "Runtime/Text/GUIStyleDefaultFont.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
void (*g_RenderBeforeSampleFrame)() = nullptr;
constexpr int32_t kHideAndDontSave = 13;

// A unit cube turned to show three faces: 24 vertices of position, normal and uv, 36 indices.
struct CubeGeometry
{
    std::vector<float> vertices; // 8 floats a vertex
    std::vector<uint16_t> indices;

    CubeGeometry()
    {
        const float faces[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
        const float yaw = 0.6f, pitch = 0.5f;
        const auto turn = [&](const float in[3], float out[3]) {
            const float x = std::cos(yaw) * in[0] + std::sin(yaw) * in[2];
            const float z = -std::sin(yaw) * in[0] + std::cos(yaw) * in[2];
            out[0] = x;
            out[1] = std::cos(pitch) * in[1] - std::sin(pitch) * z;
            out[2] = std::sin(pitch) * in[1] + std::cos(pitch) * z;
        };
        for (const auto& n : faces)
        {
            // Two axes across the face.
            const float u[3] = {n[1] + n[2] != 0 ? 1.0f : 0.0f, n[0] != 0 ? 1.0f : 0.0f, 0.0f};
            const float v[3] = {0.0f, n[2] != 0 ? 1.0f : 0.0f, n[2] == 0 ? 1.0f : 0.0f};
            const auto base = static_cast<uint16_t>(vertices.size() / 8);
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners)
            {
                float p[3], position[3], normal[3];
                for (int i = 0; i < 3; ++i)
                    p[i] = 0.45f * (n[i] + c[0] * u[i] + c[1] * v[i]);
                turn(p, position);
                turn(n, normal);
                position[2] *= -0.5f;
                normal[2] *= -1.0f;
                vertices.insert(vertices.end(), {position[0], position[1], position[2], normal[0], normal[1],
                                                 normal[2], (c[0] + 1) / 2, (c[1] + 1) / 2});
            }
            // Every face wound the same way seen from outside, whichever way its axes turn (the
            // depth flip below mirrors them all alike), so the pass culls the hidden ones.
            const float outward = (u[1] * v[2] - u[2] * v[1]) * n[0] + (u[2] * v[0] - u[0] * v[2]) * n[1] +
                                  (u[0] * v[1] - u[1] * v[0]) * n[2];
            const uint16_t second = static_cast<uint16_t>(outward > 0 ? base + 2 : base + 1);
            const uint16_t third = static_cast<uint16_t>(outward > 0 ? base + 1 : base + 2);
            const uint16_t fifth = static_cast<uint16_t>(outward > 0 ? base + 3 : base + 2);
            const uint16_t sixth = static_cast<uint16_t>(outward > 0 ? base + 2 : base + 3);
            indices.insert(indices.end(), {base, second, third, base, fifth, sixth});
        }
    }
};

// A 4 x 4 checker of white and orange, sampled without filtering.
Texture2D* CheckerTexture()
{
    static PPtr<Texture2D> s_Texture;
    if (Texture2D* texture = s_Texture)
        return texture;
    auto* texture = NewEngineObject<Texture2D>(AwakeMode::CreatedFromCode, kMemTexture);
    if (texture == nullptr || !texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0))
        return nullptr;
    texture->SetHideFlags(kHideAndDontSave);
    texture->SetName("Sample Checker");
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const bool white = ((x / 2) + (y / 2)) % 2 == 0;
            const uint8_t texel[4] = {255, static_cast<uint8_t>(white ? 255 : 170), static_cast<uint8_t>(white ? 255 : 60), 255};
            std::memcpy(pixels + (y * 4 + x) * 4, texel, 4);
        }
    texture->SetFilterMode(0);
    texture->UpdateImageData();
    s_Texture = PPtr<Texture2D>(texture);
    return texture;
}

Material* CubeMaterial()
{
    static PPtr<Material> s_Material;
    if (Material* material = s_Material)
        return material;
    Shader* diffuse = FindShaderByName("Diffuse");
    Texture2D* texture = CheckerTexture();
    if (diffuse == nullptr || texture == nullptr)
        return nullptr;
    Material* material = Material::CreateWithShader(diffuse, kHideAndDontSave);
    material->SetTexture(FastPropertyName::FromString("_MainTex"), texture);
    material->SetColor(FastPropertyName::FromString("_Color"), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    s_Material = PPtr<Material>(material);
    return material;
}

// One unlit pass of vertex colours, drawn over everything from both sides.
Material* VertexColorMaterial()
{
    static PPtr<Material> s_Material;
    if (Material* material = s_Material)
        return material;
    ShaderDefinition definition;
    definition.name = "Hidden/Kesto Sample Frame Colors";
    ShaderPassDefinition pass;
    pass.state.raster.cullMode = 0;
    constexpr int32_t kCompareAlways = 8;
    pass.state.depth = GfxDepthState{false, kCompareAlways};
    pass.state.fogMode = 0;
    definition.subShaders.push_back(SubShaderDefinition{{}, 0, {pass}});
    Shader* shader = NewEngineObject<Shader>(AwakeMode::CreatedFromCode, kMemShader);
    if (shader == nullptr)
        return nullptr;
    shader->SetHideFlags(kHideAndDontSave);
    shader->SetDefinition(definition);
    Material* material = Material::CreateWithShader(shader, kHideAndDontSave);
    s_Material = PPtr<Material>(material);
    return material;
}

void DrawCube(GfxDevice& device)
{
    Material* material = CubeMaterial();
    if (material == nullptr)
        return;
    static const CubeGeometry cube;
    const Matrix4x4f identity;
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);

    GfxVertexLight light;
    light.type = LightType::Directional;
    light.position[0] = 0.3f;
    light.position[1] = -0.5f;
    light.position[2] = 1.0f;
    light.color[0] = light.color[1] = light.color[2] = light.color[3] = 1.0f;
    device.SetLight(0, light);
    device.DisableLights(1);
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    device.SetAmbient(ambient);

    // The vertex-lit subshader: its pass lights with the device's vertex lights.
    Shader* shader = material->GetShader();
    const ShaderChannelMap* channels = shader != nullptr ? material->ApplyPassWithShader(0, *shader, 1) : nullptr;
    if (channels == nullptr)
        return;
    VBO* vbo = device.CreateVBO();
    if (vbo == nullptr)
        return;
    VertexBufferData data;
    data.channels[0] = ChannelInfo{0, 0, 0, 3};
    data.channels[1] = ChannelInfo{0, 12, 0, 3};
    data.channels[3] = ChannelInfo{0, 24, 0, 2};
    data.streams[0] = StreamInfo{0b1011, 0, 32};
    data.buffer = reinterpret_cast<const uint8_t*>(cube.vertices.data());
    data.bufferSize = static_cast<uint32_t>(cube.vertices.size() * sizeof(float));
    data.vertexCount = 24;
    vbo->UploadVertices(data);
    vbo->UploadIndices(cube.indices.data(), static_cast<int>(cube.indices.size()));
    vbo->DrawIndexRange(*channels, 0, static_cast<int>(cube.indices.size()), GfxPrimitiveType::Triangles, 0, 24);
    device.DeleteVBO(vbo);
}

void DrawColoredQuad(GfxDevice& device)
{
    Material* material = VertexColorMaterial();
    if (material == nullptr || material->ApplyPass(0) == nullptr)
        return;
    device.ImmediateBegin(GfxPrimitiveType::Quads);
    const float corners[4][2] = {{-0.95f, 0.45f}, {-0.55f, 0.45f}, {-0.55f, 0.85f}, {-0.95f, 0.85f}};
    const float colors[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    for (int v = 0; v < 4; ++v)
    {
        device.ImmediateColor(colors[v][0], colors[v][1], colors[v][2], 1.0f);
        device.ImmediateVertex(corners[v][0], corners[v][1], 0.0f);
    }
    device.ImmediateEnd();
}

// The line in the built-in font, in pixels from the lower left, drawn with the font's material.
void DrawText(GfxDevice& device, int width, int height)
{
    auto* font = static_cast<Font*>(GUIDefaultFont::GetDefaultFont());
    if (font == nullptr || font->GetClassID() != Font::kClassID)
        return;
    // Kept for the process's life (never destroyed at exit), so its layouts stay valid between frames.
    static TextGenerator& generator = *new TextGenerator;
    TextGenerationSettings settings;
    settings.font = font;
    settings.color = ColorRGBA(255, 255, 255, 255);
    settings.extents = Vector2f(static_cast<float>(width), static_cast<float>(height) * 0.25f);
    settings.pivot = Vector2f(0.0f, 0.0f);
    settings.anchor = kMiddleCenter;
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    if (!generator.Populate(kKestoSampleFrameText, settings))
        return;
    Material* material = font->GetMaterial();
    if (material == nullptr)
        return;
    Matrix4x4f pixels;
    pixels.SetOrtho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    device.SetProjectionMatrix(pixels);
    const Matrix4x4f identity;
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    if (material->ApplyPass(0) == nullptr)
        return;
    const DynamicArray<UIVertex>& vertices = generator.GetVertices();
    device.ImmediateBegin(GfxPrimitiveType::Quads);
    for (const UIVertex& vertex : vertices)
    {
        device.ImmediateColor(vertex.color.r / 255.0f, vertex.color.g / 255.0f, vertex.color.b / 255.0f,
                              vertex.color.a / 255.0f);
        device.ImmediateTexCoordAll(vertex.uv0.x, vertex.uv0.y, 0.0f);
        device.ImmediateVertex(vertex.position.x, vertex.position.y, 0.0f);
    }
    device.ImmediateEnd();
}

// A square texture: a frame `border` pixels wide around a filled middle.
Texture2D* FramedTexture(PPtr<Texture2D>& kept, const char* name, int size, int border, const uint8_t frame[4],
                         const uint8_t fill[4])
{
    if (Texture2D* texture = kept)
        return texture;
    auto* texture = NewEngineObject<Texture2D>(AwakeMode::CreatedFromCode, kMemTexture);
    if (texture == nullptr || !texture->InitTexture(size, size, kTexFormatRGBA32, 0, 1, 0))
        return nullptr;
    texture->SetHideFlags(kHideAndDontSave);
    texture->SetName(name);
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const bool edge = x < border || y < border || x >= size - border || y >= size - border;
            std::memcpy(pixels + (y * size + x) * 4, edge ? frame : fill, 4);
        }
    texture->SetFilterMode(0);
    texture->UpdateImageData();
    kept = PPtr<Texture2D>(texture);
    return texture;
}

void DrawGUIPanelContents(int32_t, void* button)
{
    GUIButton(GetGUIState(), Rectf(5.0f, 17.0f, 42.0f, 18.0f), MakeTempGUIContent("OK"), *static_cast<GUIStyle*>(button));
}

// A small GUI window titled "GUI" with a button, drawn by the immediate-mode GUI in a repaint
// pass over the picture, as a script's OnGUI draws it.
void DrawGUIPanel(int width, int height)
{
    static PPtr<Texture2D> s_WindowTexture, s_ButtonTexture;
    const uint8_t windowFrame[4] = {40, 40, 50, 255}, windowFill[4] = {220, 220, 210, 230};
    const uint8_t buttonFrame[4] = {30, 60, 200, 255}, buttonFill[4] = {150, 190, 255, 255};
    Texture2D* windowTexture = FramedTexture(s_WindowTexture, "Sample Window", 12, 3, windowFrame, windowFill);
    Texture2D* buttonTexture = FramedTexture(s_ButtonTexture, "Sample Button", 8, 2, buttonFrame, buttonFill);
    if (windowTexture == nullptr || buttonTexture == nullptr)
        return;
    static GUIStyle& window = *new GUIStyle;
    static GUIStyle& button = *new GUIStyle;
    window.m_Normal.m_Background = PPtr<Texture2D>(windowTexture);
    window.m_Border = RectOffset{3, 3, 3, 3};
    window.m_Padding = RectOffset{2, 2, 1, 2};
    window.m_Alignment = kUpperCenter;
    window.m_FontSize = 11;
    button.m_Normal.m_Background = PPtr<Texture2D>(buttonTexture);
    button.m_Border = RectOffset{2, 2, 2, 2};
    button.m_Alignment = kMiddleCenter;
    button.m_FontSize = 11;

    GUIState& state = GetGUIState();
    EventRecord repaint;
    repaint.type = EventType::Repaint;
    repaint.mousePositionX = repaint.mousePositionY = -1.0f;
    state.SetEvent(repaint);
    state.SetScreenRect(Rectf(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
    static ObjectGUIState& objectState = *new ObjectGUIState;
    state.BeginOnGUI(objectState);
    GUIWindowFunction contents;
    contents.native = &DrawGUIPanelContents;
    contents.userData = &button;
    GUIWindow(state, 1, Rectf(static_cast<float>(width) - 56.0f, 4.0f, 52.0f, 40.0f), contents,
              MakeTempGUIContent("GUI"), &window, nullptr, nullptr, false, false);
    state.EndOnGUI();
}

void DrawSampleFrame()
{
    if (g_RenderBeforeSampleFrame != nullptr)
        g_RenderBeforeSampleFrame();
    GfxDevice* device = GetCurrentGfxDevice();
    const RenderSurfaceHandle backBuffer = device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
    if (backBuffer == nullptr || backBuffer->width <= 0 || backBuffer->height <= 0)
        return;
    const int width = backBuffer->width, height = backBuffer->height;
    device->SetViewport(0, 0, width, height);
    device->DisableScissor();
    const float background[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    device->Clear(kGfxClearColor | kGfxClearDepth, background, 1.0f, 0);
    DrawCube(*device);
    DrawColoredQuad(*device);
    DrawText(*device, width, height);
    DrawGUIPanel(width, height);
}
} // namespace

void KestoInstallSampleFrame()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    if (hooks.renderCameras == DrawSampleFrame)
        return;
    g_RenderBeforeSampleFrame = hooks.renderCameras;
    hooks.renderCameras = DrawSampleFrame;
    assert(g_RenderBeforeSampleFrame != DrawSampleFrame);
}
