#include "Game/Sample/SampleUITitle.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "UI/Core/RawImage.h"
#include "UI/Core/VertexModifiers/Outline.h"
#include "UI/Core/VertexModifiers/Shadow.h"

#include <string>

namespace Sample
{
// clang-format off
LINTRA_CLASS(UITitle, "Assembly-CSharp.dll", "Sample", "UITitle", KestoEngine::UI::Text, lintra::kClassPublic)
    LINTRA_FIELD(m_Updates, lintra::kFieldPrivate)
    LINTRA_VIRTUAL(Awake, lintra::kMethodFamily)
LINTRA_END()
// clang-format on

void LinkSampleUITitle()
{
}

namespace
{
using KestoEngine::Color;
using KestoEngine::RectTransform;
using KestoEngine::Vector2;

constexpr Color kTitleColor(1.0f, 0.85f, 0.35f, 1.0f);
constexpr Color kTitleOutlineColor(0.15f, 0.1f, 0.35f, 1.0f);
constexpr Color kTitleShadowColor(0.0f, 0.0f, 0.0f, 0.6f);
} // namespace

void UITitle::Awake()
{
    LINTRA_FRAME_AT(&UITitle::Awake, "UITitle.cs", 16);
    Text::Awake();
    auto* font = lintra::As<KestoEngine::Font>(KestoEngine::Resources::GetBuiltinResource(
        KestoEngine::TypeObjectOf<KestoEngine::Font>(), lintra::NewStringUTF8("Arial.ttf")));
    if (!KestoEngine::Object::op_Implicit(font))
        KestoEngine::Debug::LogWarning(SampleLine(this, "no built-in font"));
    set_font(font);
    set_text(lintra::NewStringUTF8(kSampleTitleText));
    set_fontSize(kSampleTitleFontSize);
    set_fontStyle(KestoEngine::FontStyle::Bold);
    set_alignment(KestoEngine::TextAnchor::MiddleCenter);
    set_color(kTitleColor);
    // The title and its backdrop share one rect: the canvas's top, right of the centre.
    const auto place = [](RectTransform* rect) {
        rect->set_anchorMin(Vector2(0.5f, 1.0f));
        rect->set_anchorMax(Vector2(0.5f, 1.0f));
        rect->set_pivot(Vector2(0.5f, 1.0f));
        rect->set_anchoredPosition(Vector2(kSampleTitleOffsetX, -kSampleTitleInset));
        rect->set_sizeDelta(Vector2(kSampleTitleWidth, kSampleTitleHeight));
    };
    place(get_rectTransform());

    // The outline goes first, so that the shadow falls from the outlined letters.
    auto* outline = get_gameObject()->AddComponent<KestoEngine::UI::Outline>();
    outline->set_effectColor(kTitleOutlineColor);
    auto* shadow = get_gameObject()->AddComponent<KestoEngine::UI::Shadow>();
    shadow->set_effectColor(kTitleShadowColor);
    shadow->set_effectDistance(Vector2(2.0f, -2.0f));

    // The backdrop, a raw image of the middle of its texture, is drawn first on the canvas, so
    // that the title lies over it.
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(lintra::NewStringUTF8("UI Title Backdrop"));
    object->AddComponent(lintra::NewStringUTF8("RectTransform"));
    object->get_transform()->SetParent(get_transform()->get_parent(), false);
    object->get_transform()->SetAsFirstSibling();
    auto* image = object->AddComponent<KestoEngine::UI::RawImage>();
    image->set_texture(lintra::As<KestoEngine::Texture>(KestoEngine::Resources::Load(
        lintra::NewStringUTF8(kSampleRawImagePath), KestoEngine::TypeObjectOf<KestoEngine::Texture2D>())));
    if (!KestoEngine::Object::op_Implicit(image->get_texture()))
        KestoEngine::Debug::LogWarning(SampleLine(this, "no raw image texture"));
    image->set_uvRect(KestoEngine::Rect(0.25f, 0.25f, 0.5f, 0.5f));
    place(image->get_rectTransform());
}

void UITitle::Update()
{
    LINTRA_FRAME_AT(&UITitle::Update, "UITitle.cs", 60);
    if (++m_Updates != 2)
        return;
    const KestoEngine::TextGenerationSettings settings = GetGenerationSettings(get_rectTransform()->get_rect().get_size());
    const std::string line = "laid out at font size " + std::to_string(settings.fontSize) + ", " +
                             std::to_string(get_cachedTextGenerator()->get_vertexCount()) + " glyph vertices";
    KestoEngine::Debug::Log(SampleLine(this, line.c_str()));
}
} // namespace Sample
