#include "Runtime/IMGUI/BuiltinGUISkinContent.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraException.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Player/BuiltinResourceFile.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/IMGUI/GUIStyleState.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr const char* kSkinName = "GameSkin/GameSkin.guiskin";
BuiltinResourceContent s_OtherTextureContent = nullptr;

struct RGBA
{
    uint8_t r, g, b, a;
};

// A panel image: a frame of `border` pixels around a vertical gradient from `top` to `bottom`,
// corners cut by one pixel so stretched panels look rounded.
void FillPanel(Texture2D& texture, int width, int height, int border, RGBA frame, RGBA top, RGBA bottom)
{
    if (!texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0) || texture.GetRawImageData() == nullptr)
        return;
    uint8_t* pixels = texture.GetRawImageData();
    for (int y = 0; y < height; ++y)
    {
        // Rows are stored bottom-up: row 0 is the image's bottom.
        const float t = static_cast<float>(y) / static_cast<float>(std::max(1, height - 1));
        const RGBA fill{static_cast<uint8_t>(bottom.r + (top.r - bottom.r) * t),
                        static_cast<uint8_t>(bottom.g + (top.g - bottom.g) * t),
                        static_cast<uint8_t>(bottom.b + (top.b - bottom.b) * t),
                        static_cast<uint8_t>(bottom.a + (top.a - bottom.a) * t)};
        for (int x = 0; x < width; ++x)
        {
            const bool edge = x < border || y < border || x >= width - border || y >= height - border;
            const bool corner = (x == 0 || x == width - 1) && (y == 0 || y == height - 1);
            RGBA color = edge ? frame : fill;
            if (corner)
                color.a = 0;
            std::memcpy(pixels + 4 * (y * width + x), &color, 4);
        }
    }
}

// A warning sign: an amber triangle with a dark exclamation mark on a clear ground.
void FillWarningSign(Texture2D& texture)
{
    constexpr int kSide = 32;
    if (!texture.InitTexture(kSide, kSide, kTexFormatRGBA32, 0, 1, 0) || texture.GetRawImageData() == nullptr)
        return;
    uint8_t* pixels = texture.GetRawImageData();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            // Measured from the top: the apex at row 2, the base at row 29.
            const int row = kSide - 1 - y;
            const float half = (static_cast<float>(row) - 2.0f) * 0.55f;
            const float dx = std::fabs(static_cast<float>(x) + 0.5f - kSide / 2.0f);
            RGBA color{0, 0, 0, 0};
            if (row >= 2 && row <= 29 && dx <= half)
                color = RGBA{250, 190, 30, 255};
            const bool bar = dx < 1.6f && row >= 11 && row <= 21;
            const bool dot = dx < 1.6f && row >= 24 && row <= 26;
            if ((bar || dot) && color.a != 0)
                color = RGBA{40, 30, 10, 255};
            std::memcpy(pixels + 4 * (y * kSide + x), &color, 4);
        }
}

void FillGUITexture(Object& object, const char* name)
{
    auto& texture = static_cast<Texture2D&>(object);
    const RGBA frame{20, 20, 24, 230};
    if (std::strcmp(name, "GameSkin/box.png") == 0)
        FillPanel(texture, 12, 12, 1, frame, RGBA{70, 70, 76, 220}, RGBA{50, 50, 56, 220});
    else if (std::strcmp(name, "GameSkin/button.png") == 0)
        FillPanel(texture, 12, 12, 1, frame, RGBA{110, 110, 118, 255}, RGBA{70, 70, 78, 255});
    else if (std::strcmp(name, "GameSkin/button hover.png") == 0)
        FillPanel(texture, 12, 12, 1, frame, RGBA{140, 140, 150, 255}, RGBA{95, 95, 105, 255});
    else if (std::strcmp(name, "GameSkin/button active.png") == 0)
        FillPanel(texture, 12, 12, 1, frame, RGBA{60, 60, 66, 255}, RGBA{90, 90, 98, 255});
    else if (std::strcmp(name, "GameSkin/window.png") == 0)
        FillPanel(texture, 16, 32, 1, frame, RGBA{85, 85, 95, 240}, RGBA{45, 45, 52, 240});
    else if (std::strcmp(name, "WarningSign.psd") == 0)
        FillWarningSign(texture);
    else if (s_OtherTextureContent != nullptr)
        s_OtherTextureContent(object, name);
}

KestoEngine::Texture2D* ManagedTexture(const char* name)
{
    Object* texture = FindBuiltinResourceBeingWritten(Texture2D::kClassID, name);
    return texture != nullptr ? static_cast<KestoEngine::Texture2D*>(CreateOrGetScriptingWrapper(texture)) : nullptr;
}

void SetOffset(KestoEngine::RectOffset* offset, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    offset->set_left(left);
    offset->set_right(right);
    offset->set_top(top);
    offset->set_bottom(bottom);
}

void SetState(KestoEngine::GUIStyleState* state, const char* background, float grey)
{
    if (background != nullptr)
        state->set_background(ManagedTexture(background));
    state->set_textColor(KestoEngine::Color(grey, grey, grey, 1.0f));
}

// The styles as the authorisation dialog sets them up, which is what the built-in skin is.
void StyleSkin(KestoEngine::GUISkin& skin)
{
    skin.Apply();
    KestoEngine::GUIStyle* box = skin.get_box();
    box->set_name(lintra::NewStringUTF8("box"));
    SetState(box->get_normal(), "GameSkin/box.png", 0.9f);
    SetOffset(box->get_padding(), 6, 6, 4, 4);
    SetOffset(box->get_border(), 6, 6, 6, 6);
    SetOffset(box->get_margin(), 4, 4, 4, 4);

    KestoEngine::GUIStyle* button = skin.get_button();
    button->set_name(lintra::NewStringUTF8("button"));
    SetState(button->get_normal(), "GameSkin/button.png", 0.9f);
    SetState(button->get_hover(), "GameSkin/button hover.png", 1.0f);
    SetState(button->get_active(), "GameSkin/button active.png", 0.9f);
    SetOffset(button->get_border(), 6, 6, 6, 6);
    SetOffset(button->get_padding(), 8, 8, 4, 4);
    SetOffset(button->get_margin(), 4, 4, 4, 4);
    button->set_alignment(KestoEngine::TextAnchor::MiddleCenter);

    KestoEngine::GUIStyle* label = skin.get_label();
    label->set_name(lintra::NewStringUTF8("label"));
    SetState(label->get_normal(), nullptr, 0.9f);
    SetOffset(label->get_padding(), 6, 6, 4, 4);
    SetOffset(label->get_margin(), 4, 4, 4, 4);
    label->set_alignment(KestoEngine::TextAnchor::UpperLeft);

    KestoEngine::GUIStyle* window = skin.get_window();
    window->set_name(lintra::NewStringUTF8("window"));
    SetState(window->get_normal(), "GameSkin/window.png", 1.0f);
    SetOffset(window->get_border(), 8, 8, 18, 8);
    SetOffset(window->get_padding(), 8, 8, 20, 5);
    window->set_alignment(KestoEngine::TextAnchor::UpperCenter);
    window->set_contentOffset(KestoEngine::Vector2(0.0f, -18.0f));

    skin.get_textField()->set_name(lintra::NewStringUTF8("textfield"));
}

void FillBuiltinScriptObject(Object& object, const char* name)
{
    if (std::strcmp(name, kSkinName) != 0)
        return;
    auto* script = static_cast<MonoScript*>(FindBuiltinResourceBeingWritten(MonoScript::kClassID, "GUISkin"));
    if (script == nullptr)
        return;
    // The script's row comes after the skin's: it is given its content first.
    if (script->GetClass() == nullptr)
    {
        if (BuiltinResourceContent fillScript = GetBuiltinResourceContent(MonoScript::kClassID))
            fillScript(*script, "GUISkin");
    }
    auto& behaviour = static_cast<MonoBehaviour&>(object);
    behaviour.SetScript(PPtr<MonoScript>(script->GetInstanceID()));
    auto* skin = lintra::As<KestoEngine::GUISkin>(behaviour.GetInstance());
    if (skin == nullptr)
        return;
    // Styling goes through the GUI's internal calls; a program without them writes plain styles.
    try
    {
        StyleSkin(*skin);
    }
    catch (const lintra::ManagedException&)
    {
        ReportLogMessage("The built-in GUI skin is written with plain styles: the GUI's internal calls are missing", 0,
                         __FILE__, __LINE__, kLogModeError, 0);
    }
}
} // namespace

void InstallBuiltinGUISkinContent()
{
    BuiltinResourceContent textures = GetBuiltinResourceContent(Texture2D::kClassID);
    if (textures != &FillGUITexture)
        s_OtherTextureContent = textures;
    SetBuiltinResourceContent(Texture2D::kClassID, &FillGUITexture);
    SetBuiltinResourceContent(MonoBehaviour::kClassID, &FillBuiltinScriptObject);
}
