#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Text/Fonts/Font.h"
#include "Runtime/Text/Fonts/TextGenerator.h"

#include <cstdint>
#include <string>

class Mesh;

// Text shown in the scene: the component lays its text out with the text generator into a mesh
// of its own, which it hands to its game object's MeshRenderer. One font pixel is a tenth of a
// unit at character size 1. The anchor (upper left ... lower right) says where the block lies
// about the transform's origin; the alignment (left, centre, right) lines up the lines within
// the block. Without a font of its own it uses the built-in one.
class TextMesh : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 102;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "TextMesh";
    static constexpr bool kIsAbstract = false;
    static constexpr float kUnitsPerPixel = 0.1f;

    TextMesh(MemoryLabel label, ObjectCreationMode mode);
    ~TextMesh() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    // Every setter of an awake text mesh lays the text out again when the value changes.
    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text);
    // The font given, else the built-in one (null when neither is there).
    Font* GetFont() const;
    void SetFont(Font* font);
    float GetCharacterSize() const { return m_CharacterSize; }
    void SetCharacterSize(float size);
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing);
    float GetOffsetZ() const { return m_OffsetZ; }
    void SetOffsetZ(float offset);
    // A TextAnchor value; values outside 0..8 count as upper left.
    int32_t GetAnchor() const { return m_Anchor; }
    void SetAnchor(int32_t anchor);
    // 0 left, 1 centre, 2 right; other values count as left.
    int32_t GetAlignment() const { return m_Alignment; }
    void SetAlignment(int32_t alignment);
    // 0 is the font's own size.
    int32_t GetFontSize() const { return m_FontSize; }
    void SetFontSize(int32_t size);
    int32_t GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int32_t style);
    // Stored for the text's tab stops, which the generator does not lay out yet.
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size) { m_TabSize = size; }
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool richText);
    const ColorRGBA& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBA& color);

    // The mesh the text was laid out into; null before the first layout.
    Mesh* GetMesh() const;
    // Lays the text out into the mesh and hands the mesh to the renderer (which also gets the
    // font's material when it has none). A text without a font empties the mesh.
    void ApplyToMesh();
    // A glyph-texture rebuild moves every glyph: the text meshes using the font lay out again.
    static void OnFontTextureRebuilt(Font& font);

private:
    Mesh* GetOrCreateMesh();
    void Relayout();

    std::string m_Text;
    float m_OffsetZ = 0.0f;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    int16_t m_Anchor = kUpperLeft;
    int16_t m_Alignment = 0;
    float m_TabSize = 4.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    bool m_RichText = true;
    PPtr<Font> m_Font;
    ColorRGBA m_Color{255, 255, 255, 255};

    int32_t m_MeshID = 0;
    bool m_Listed = false;
    TextGenerator m_Generator;
};

template <class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Color, "m_Color");
}
