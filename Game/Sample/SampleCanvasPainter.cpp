#include "Game/Sample/SampleCanvasPainter.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/CanvasRenderer.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Text/TextRecords.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(CanvasPainter, "Assembly-CSharp.dll", "Sample", "CanvasPainter", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(m_Updates, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Red, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Checker, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Mask, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Masked, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Over, lintra::kFieldPrivate)
LINTRA_END()
// clang-format on

void LinkSampleCanvasPainter()
{
}

namespace
{
using KestoEngine::CanvasRenderer;
using KestoEngine::Color32;
using KestoEngine::RectTransform;
using KestoEngine::UIVertex;
using KestoEngine::Vector2;
using KestoEngine::Vector3;

constexpr uint32_t kBackdropColor = 0x181c28ff;
constexpr uint32_t kRedColor = 0xdc2828ff;
constexpr uint32_t kMaskColor = 0x9696a5ff;
constexpr uint32_t kMaskedColor = 0x285ae6ff;
constexpr uint32_t kOverColor = 0x3cc850c8;
constexpr int32_t kCheckerTexels = 8;

Color32 FromRGBA(uint32_t rgba)
{
    return Color32(static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 8),
                   static_cast<uint8_t>(rgba));
}

// Every painted element covers its parent's rect with its own origin at the bottom-left
// corner, so the quads of all of them are written in the corner's units.
void FillParent(RectTransform* rect)
{
    rect->set_anchorMin(Vector2(0.0f, 0.0f));
    rect->set_anchorMax(Vector2(1.0f, 1.0f));
    rect->set_pivot(Vector2(0.0f, 0.0f));
    rect->set_sizeDelta(Vector2(0.0f, 0.0f));
    rect->set_anchoredPosition(Vector2(0.0f, 0.0f));
}

// Two texels a square, light and blue, so that its texture shows through the vertex colour.
KestoEngine::Texture2D* MakeChecker()
{
    auto* texture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    texture->ctor(kCheckerTexels, kCheckerTexels);
    const KestoEngine::Color light(0.98f, 0.96f, 0.9f, 1.0f), dark(0.15f, 0.3f, 0.75f, 1.0f);
    for (int32_t y = 0; y < kCheckerTexels; ++y)
        for (int32_t x = 0; x < kCheckerTexels; ++x)
            texture->SetPixel(x, y, ((x / 2 + y / 2) & 1) != 0 ? dark : light);
    texture->Apply();
    return texture;
}

void SetQuad(CanvasRenderer* renderer, float x0, float y0, float x1, float y1, uint32_t rgba)
{
    auto* vertices = lintra::List<UIVertex>::New();
    const Vector3 corners[4] = {{x0, y0, 0.0f}, {x0, y1, 0.0f}, {x1, y1, 0.0f}, {x1, y0, 0.0f}};
    const Vector2 uvs[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i)
    {
        UIVertex vertex = UIVertex::GetSimpleVert();
        vertex.position = corners[i];
        vertex.uv0 = uvs[i];
        vertex.color = FromRGBA(rgba);
        vertices->Add(vertex);
    }
    renderer->SetVertices(vertices);
}
} // namespace

CanvasRenderer* CanvasPainter::Paint(const char* name, KestoEngine::Transform* parent, KestoEngine::Material* material,
                                     KestoEngine::Texture* texture, float x0, float y0, float x1, float y1,
                                     uint32_t rgba)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(lintra::NewStringUTF8(name));
    object->AddComponent(lintra::NewStringUTF8("RectTransform"));
    object->get_transform()->SetParent(parent, false);
    FillParent(lintra::As<RectTransform>(object->get_transform()));
    auto* renderer = object->AddComponent<CanvasRenderer>();
    renderer->SetMaterial(material, texture);
    SetQuad(renderer, x0, y0, x1, y1, rgba);
    return renderer;
}

void CanvasPainter::Awake()
{
    LINTRA_FRAME_AT(&CanvasPainter::Awake, "CanvasPainter.cs", 14);
    KestoEngine::Material* material = KestoEngine::Canvas::GetDefaultCanvasMaterial();
    // Elements without a texture of their own draw with the white one, as the managed UI's do.
    KestoEngine::Texture* white = KestoEngine::Texture2D::get_whiteTexture();
    KestoEngine::Transform* own = get_transform();
    if (auto* backdrop = GetComponent<CanvasRenderer>())
    {
        backdrop->SetMaterial(material, white);
        SetQuad(backdrop, 0.0f, 0.0f, kSamplePainterWidth, kSamplePainterHeight, kBackdropColor);
    }
    m_Red = Paint("Painted Red", own, material, white, 4.0f, 52.0f, 32.0f, 84.0f, kRedColor);
    // Another texture than the red quad's: its own batch, one depth above.
    m_Checker = Paint("Painted Checker", own, material, MakeChecker(), 16.0f, 64.0f, 48.0f, 96.0f, 0xffffffff);

    // The mask writes its bit; its child draws only where the bit is set and is cut at the
    // mask's edges.
    m_Mask = Paint("Painted Mask", own, material, white, 4.0f, 4.0f, 48.0f, 36.0f, kMaskColor);
    m_Mask->set_isMask(true);
    auto* masked = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
    masked->ctor(material);
    masked->SetFloat(lintra::NewStringUTF8("_StencilComp"), 3.0f);
    masked->SetFloat(lintra::NewStringUTF8("_Stencil"), 1.0f);
    masked->SetFloat(lintra::NewStringUTF8("_StencilReadMask"), 1.0f);
    m_Masked = Paint("Painted Masked", m_Mask->get_transform(), masked, white, 16.0f, -6.0f, 64.0f, 22.0f,
                     kMaskedColor);

    // The nested canvas sorts on its own, after the canvas it sits in.
    if (auto* nested = GetComponentInChildren<KestoEngine::Canvas>())
    {
        FillParent(lintra::As<RectTransform>(nested->get_transform()));
        m_Over = Paint("Painted Over", nested->get_transform(), material, white, 24.0f, 40.0f, 48.0f, 72.0f,
                       kOverColor);
    }
    else
        KestoEngine::Debug::LogWarning(SampleLine(this, "no nested canvas"));
}

void CanvasPainter::Update()
{
    LINTRA_FRAME_AT(&CanvasPainter::Update, "CanvasPainter.cs", 48);
    // The canvas numbers its elements when it has drawn a frame.
    if (++m_Updates != 2)
        return;
    using System::StringMembers::Format;
    // The canvas numbers its elements in drawing order; the other elements of the sample's canvas
    // come before the corner's, so the numbers are counted from the red quad's.
    auto depth = [](CanvasRenderer* renderer) {
        return KestoEngine::Object::op_Implicit(renderer) ? renderer->get_absoluteDepth() : -1;
    };
    const int32_t red = depth(m_Red);
    auto* depths = lintra::NewArrayOf<lintra::Object*>(lintra::ClassOf<lintra::Object*>(), 4);
    depths->Elements()[0] = lintra::BoxValue(depth(m_Checker) - red);
    depths->Elements()[1] = lintra::BoxValue(depth(m_Mask) - red);
    depths->Elements()[2] = lintra::BoxValue(depth(m_Masked) - red);
    depths->Elements()[3] = lintra::BoxValue(depth(m_Over));
    KestoEngine::Debug::Log(SampleLine(
        this, Format(lintra::NewStringUTF8("drawn after red: checker +{0}, mask +{1}, masked +{2}; nested canvas from {3}"),
                     depths)));
}
} // namespace Sample
