#include "Runtime/Text/Fonts/TextMesh.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Text/GUIStyleDefaultFont.h"

#include <algorithm>
#include <limits>
#include <vector>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(TextMesh)

namespace
{
// Hidden, never saved, not editable: the text's own mesh.
constexpr int32_t kHideAndDontSave = 13;

// The awake text meshes, which hear of their fonts' rebuilds. Main thread only.
std::vector<TextMesh*>& LiveTextMeshes()
{
    static std::vector<TextMesh*>* meshes = new std::vector<TextMesh*>();
    return *meshes;
}

// A rebuild pass lays out other text meshes, whose layouts may rebuild the texture again: the
// nested notice only asks the running pass for another round.
bool s_InRebuildPass = false;
bool s_RebuiltDuringPass = false;
// The text meshes in the middle of their own layout, which lay out once more when it returns.
std::vector<TextMesh*> s_Applying;
std::vector<TextMesh*> s_ApplyAgain;

template <class T>
bool Change(T& member, const T& value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

template <class T>
bool Contains(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <class T>
void Remove(std::vector<T*>& list, const T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

Font* FontOf(const PPtr<Font>& reference)
{
    if (reference.IsNull())
        return nullptr;
    Object* object = DereferenceInstanceID(reference.GetInstanceID());
    return object != nullptr && object->GetClassID() == Font::kClassID ? static_cast<Font*>(object) : nullptr;
}
} // namespace

TextMesh::TextMesh(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
}

TextMesh::~TextMesh()
{
    Remove(LiveTextMeshes(), this);
    Remove(s_Applying, this);
    Remove(s_ApplyAgain, this);
    if (Object* mesh = m_MeshID != 0 ? DereferenceInstanceID(m_MeshID) : nullptr)
        DeleteObject(mesh);
}

void TextMesh::RegisterClassCallbacks()
{
    ClassRegistration<TextMesh>::RegisterClassCallbacks();
}

void TextMesh::Reset()
{
    Base::Reset();
    m_Text.clear();
    m_OffsetZ = 0.0f;
    m_CharacterSize = 1.0f;
    m_LineSpacing = 1.0f;
    m_Anchor = kUpperLeft;
    m_Alignment = 0;
    m_TabSize = 4.0f;
    m_FontSize = 0;
    m_FontStyle = 0;
    m_RichText = true;
    m_Font = PPtr<Font>();
    m_Color = ColorRGBA(255, 255, 255, 255);
}

void TextMesh::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    if (!m_Listed)
    {
        LiveTextMeshes().push_back(this);
        m_Listed = true;
    }
    ApplyToMesh();
}

Font* TextMesh::GetFont() const
{
    if (Font* font = FontOf(m_Font))
        return font;
    Object* builtin = GUIDefaultFont::GetDefaultFont();
    return builtin != nullptr && builtin->GetClassID() == Font::kClassID ? static_cast<Font*>(builtin) : nullptr;
}

Mesh* TextMesh::GetMesh() const
{
    Object* object = m_MeshID != 0 ? DereferenceInstanceID(m_MeshID) : nullptr;
    return object != nullptr && object->GetClassID() == Mesh::kClassID ? static_cast<Mesh*>(object) : nullptr;
}

Mesh* TextMesh::GetOrCreateMesh()
{
    if (Mesh* mesh = GetMesh())
        return mesh;
    Mesh* mesh = NewEngineObject<Mesh>(AwakeMode::CreatedFromCode, kMemBaseObject);
    if (mesh == nullptr)
        return nullptr;
    mesh->SetHideFlags(kHideAndDontSave);
    mesh->SetName("TextMesh");
    mesh->MarkDynamic();
    m_MeshID = mesh->GetInstanceID();
    return mesh;
}

void TextMesh::ApplyToMesh()
{
    Mesh* mesh = GetOrCreateMesh();
    if (mesh == nullptr)
        return;
    Font* font = GetFont();
    s_Applying.push_back(this);
    bool laidOut = false;
    do
    {
        Remove(s_ApplyAgain, this);
        if (font == nullptr)
            break;
        TextGenerationSettings settings;
        settings.font = font;
        settings.color = m_Color;
        settings.fontSize = m_FontSize;
        settings.fontStyle = m_FontStyle;
        settings.richText = m_RichText;
        settings.lineSpacing = m_LineSpacing;
        settings.horizontalOverflow = HorizontalWrapMode::Overflow;
        settings.verticalOverflow = VerticalWrapMode::Overflow;
        // A rectangle of no size at the origin: the anchor's row places the block above, about
        // or below it, the alignment lines the lines up; the column is applied below.
        const int anchor = m_Anchor >= kUpperLeft && m_Anchor <= kLowerRight ? m_Anchor : int{kUpperLeft};
        const int alignment = m_Alignment >= 0 && m_Alignment <= 2 ? m_Alignment : 0;
        settings.anchor = anchor / 3 * 3 + alignment;
        laidOut = m_Generator.Populate(m_Text, settings);
    } while (Contains(s_ApplyAgain, this));
    Remove(s_Applying, this);

    const DynamicArray<UIVertex>& vertices = m_Generator.GetVertices();
    const uint32_t count = laidOut ? static_cast<uint32_t>(m_Generator.GetVertexCount()) : 0u;
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    for (uint32_t i = 0; i < count; ++i)
    {
        minX = std::min(minX, vertices[i].position.x);
        maxX = std::max(maxX, vertices[i].position.x);
    }
    const int column = (m_Anchor >= kUpperLeft && m_Anchor <= kLowerRight ? m_Anchor : int{kUpperLeft}) % 3;
    const float shift = count == 0 ? 0.0f : -minX - (maxX - minX) * 0.5f * static_cast<float>(column);
    const float scale = kUnitsPerPixel * m_CharacterSize;

    std::vector<Vector3f> positions(count);
    std::vector<Vector2f> uvs(count);
    std::vector<ColorRGBA> colors(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        positions[i] = Vector3f((vertices[i].position.x + shift) * scale, vertices[i].position.y * scale, m_OffsetZ);
        uvs[i] = vertices[i].uv0;
        colors[i] = vertices[i].color;
    }
    // Two triangles a quad; the quads' corners run clockwise from the top left.
    std::vector<int32_t> triangles;
    triangles.reserve(count / 4 * 6);
    for (uint32_t quad = 0; quad < count / 4; ++quad)
    {
        const int32_t at = static_cast<int32_t>(quad * 4);
        triangles.insert(triangles.end(), {at, at + 1, at + 2, at + 2, at + 3, at});
    }
    mesh->Clear(false);
    mesh->SetVertices(positions.data(), count);
    mesh->SetUV(0, uvs.data(), count);
    mesh->SetColors32(colors.data(), count);
    mesh->SetTriangles(triangles.data(), static_cast<uint32_t>(triangles.size()), 0, MeshTopology::Triangles);
    mesh->RecalculateBounds();

    GameObject* gameObject = GetGameObject();
    Component* component = gameObject != nullptr ? gameObject->FindComponentExact(MeshRenderer::kClassID) : nullptr;
    if (component == nullptr)
        return;
    auto& renderer = static_cast<MeshRenderer&>(*component);
    if (renderer.GetSharedMesh() != PPtr<Mesh>(mesh))
        renderer.SetSharedMesh(PPtr<Mesh>(mesh));
    // A renderer given no material shows the text in the font's own.
    const std::vector<PPtr<Material>>& materials = renderer.GetMaterials();
    if (font != nullptr && (materials.empty() || materials[0].IsNull()) && !font->GetMaterial().IsNull())
    {
        if (materials.empty())
            renderer.SetMaterialCount(1);
        renderer.SetMaterialPPtr(0, font->GetMaterial());
    }
}

void TextMesh::OnFontTextureRebuilt(Font& font)
{
    // A text mesh whose own layout caused the rebuild lays out again when its layout returns.
    for (TextMesh* applying : s_Applying)
        if (applying->GetFont() == &font && !Contains(s_ApplyAgain, applying))
            s_ApplyAgain.push_back(applying);
    if (s_InRebuildPass)
    {
        s_RebuiltDuringPass = true;
        return;
    }
    s_InRebuildPass = true;
    // Each round keeps the glyphs in use this frame, so a few rounds settle every layout.
    constexpr int kMaxRounds = 4;
    for (int round = 0; round < kMaxRounds; ++round)
    {
        s_RebuiltDuringPass = false;
        const std::vector<TextMesh*> meshes = LiveTextMeshes();
        for (TextMesh* mesh : meshes)
            if (Contains(LiveTextMeshes(), mesh) && !Contains(s_Applying, mesh) && mesh->GetFont() == &font)
                mesh->ApplyToMesh();
        if (!s_RebuiltDuringPass)
            break;
    }
    s_InRebuildPass = false;
}

void TextMesh::Relayout()
{
    // Objects being written or not yet loaded lay out when they awaken.
    if (m_Listed)
        ApplyToMesh();
}

void TextMesh::SetText(const std::string& text)
{
    if (Change(m_Text, text))
        Relayout();
}

void TextMesh::SetFont(Font* font)
{
    if (Change(m_Font, PPtr<Font>(font)))
        Relayout();
}

void TextMesh::SetCharacterSize(float size)
{
    if (Change(m_CharacterSize, size))
        Relayout();
}

void TextMesh::SetLineSpacing(float spacing)
{
    if (Change(m_LineSpacing, spacing))
        Relayout();
}

void TextMesh::SetOffsetZ(float offset)
{
    if (Change(m_OffsetZ, offset))
        Relayout();
}

void TextMesh::SetAnchor(int32_t anchor)
{
    if (Change(m_Anchor, static_cast<int16_t>(anchor)))
        Relayout();
}

void TextMesh::SetAlignment(int32_t alignment)
{
    if (Change(m_Alignment, static_cast<int16_t>(alignment)))
        Relayout();
}

void TextMesh::SetFontSize(int32_t size)
{
    if (Change(m_FontSize, size))
        Relayout();
}

void TextMesh::SetFontStyle(int32_t style)
{
    if (Change(m_FontStyle, style))
        Relayout();
}

void TextMesh::SetRichText(bool richText)
{
    if (Change(m_RichText, richText))
        Relayout();
}

void TextMesh::SetColor(const ColorRGBA& color)
{
    if (Change(m_Color, color))
        Relayout();
}
