#include "Game/Sample/SampleImageGallery.h"

#include "Game/Sample/SampleEventTap.h"
#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UI/Core/Mask.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(ImageGallery, "Assembly-CSharp.dll", "Sample", "ImageGallery", KestoEngine::UI::Image, lintra::kClassPublic)
    LINTRA_FIELD(m_Updates, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Mover, lintra::kFieldPrivate)
    LINTRA_VIRTUAL(Awake, lintra::kMethodFamily)
LINTRA_END()
// clang-format on

void LinkSampleImageGallery()
{
}

namespace
{
using KestoEngine::Color;
using KestoEngine::RectTransform;
using KestoEngine::Vector2;
using KestoEngine::UI::Image;

constexpr Color kGalleryPanelColor(0.1f, 0.12f, 0.16f, 1.0f);
constexpr Color kGalleryWindowColor(0.3f, 0.32f, 0.4f, 1.0f);
constexpr Color kGalleryMoverColor(0.95f, 0.55f, 0.2f, 1.0f);
} // namespace

Image* ImageGallery::AddImage(const char* name, KestoEngine::Transform* parent, Vector2 position, Vector2 size)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(lintra::NewStringUTF8(name));
    object->AddComponent(lintra::NewStringUTF8("RectTransform"));
    object->get_transform()->SetParent(parent, false);
    auto* image = object->AddComponent<Image>();
    RectTransform* rect = image->get_rectTransform();
    rect->set_anchorMin(Vector2(0.0f, 0.5f));
    rect->set_anchorMax(Vector2(0.0f, 0.5f));
    rect->set_pivot(Vector2(0.0f, 0.5f));
    rect->set_anchoredPosition(position);
    rect->set_sizeDelta(size);
    return image;
}

void ImageGallery::Awake()
{
    LINTRA_FRAME_AT(&ImageGallery::Awake, "ImageGallery.cs", 18);
    Image::Awake();
    set_color(kGalleryPanelColor);
    RectTransform* rect = get_rectTransform();
    rect->set_anchorMin(Vector2(0.5f, 0.0f));
    rect->set_anchorMax(Vector2(0.5f, 0.0f));
    rect->set_pivot(Vector2(0.5f, 0.0f));
    rect->set_anchoredPosition(Vector2(0.0f, kSampleGalleryInset));
    rect->set_sizeDelta(Vector2(kSampleGalleryWidth, kSampleGalleryHeight));

    auto* frame = lintra::As<KestoEngine::Sprite>(KestoEngine::Resources::Load(
        lintra::NewStringUTF8(kSampleFrameSpritePath), KestoEngine::TypeObjectOf<KestoEngine::Sprite>()));
    if (frame == nullptr)
        KestoEngine::Debug::LogWarning(SampleLine(this, lintra::NewStringUTF8("no frame sprite")));

    KestoEngine::Transform* own = get_transform();
    Image* sliced = AddImage("Sliced Image", own, Vector2(10.0f, 0.0f), Vector2(110.0f, 80.0f));
    sliced->set_sprite(frame);
    sliced->set_type(Type::Sliced);
    Image* tiled = AddImage("Tiled Image", own, Vector2(130.0f, 0.0f), Vector2(110.0f, 80.0f));
    tiled->set_sprite(frame);
    tiled->set_type(Type::Tiled);
    Image* radial = AddImage("Radial Image", own, Vector2(250.0f, 0.0f), Vector2(80.0f, 80.0f));
    radial->set_sprite(frame);
    radial->set_type(Type::Filled);
    radial->set_fillMethod(FillMethod::Radial360);
    radial->set_fillOrigin(static_cast<int32_t>(Origin360::Top));
    radial->set_fillAmount(0.65f);

    // The window clips its child, which starts outside its left edge and slides in.
    Image* window = AddImage("Mask Window", own, Vector2(340.0f, 0.0f), Vector2(90.0f, 80.0f));
    window->set_color(kGalleryWindowColor);
    window->get_gameObject()->AddComponent<KestoEngine::UI::Mask>();
    m_Mover = AddImage("Masked Mover", window->get_transform(), Vector2(-100.0f, 0.0f), Vector2(60.0f, 40.0f));
    m_Mover->set_color(kGalleryMoverColor);
    AddSampleEventTap(this, sliced);
}

void ImageGallery::Update()
{
    LINTRA_FRAME_AT(&ImageGallery::Update, "ImageGallery.cs", 52);
    ++m_Updates;
    if (m_Mover == nullptr)
        return;
    RectTransform* rect = m_Mover->get_rectTransform();
    rect->set_anchoredPosition(rect->get_anchoredPosition() + Vector2(kSampleGalleryMoverStep, 0.0f));
    if (m_Updates == 2)
    {
        lintra::String* name = m_Mover->get_materialForRendering()->get_name();
        KestoEngine::Debug::Log(SampleLine(this, System::StringMembers::Concat(lintra::NewStringUTF8("mover draws with "), name)));
    }
}
} // namespace Sample
