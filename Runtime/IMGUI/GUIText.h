#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <string>

class Font;
class Material;

// A text shown flat over a camera's view, anchored at its transform's viewport position and
// laid out by the text generator in its font (the default GUI font when it has none), drawn
// with its material or the font's.
class GUIText : public GUIElement
{
public:
    using Base = GUIElement;
    static constexpr int32_t kClassID = 132;
    static constexpr int32_t kBaseClassID = 133;
    static constexpr const char* kClassName = "GUIText";
    static constexpr bool kIsAbstract = false;

    GUIText(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}
    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Rectf GetScreenRect(const Rectf& cameraRect) override;
    void RenderGUIElement(const Rectf& cameraRect) override;

    // The text is UTF-8, replaced as given.
    std::string& GetText() { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    void SetFont(Font* font);
    Font* GetFont() const;
    void SetMaterial(Material* material);
    void SetFontSize(int32_t size) { m_FontSize = size; }
    void SetFontStyle(int32_t style) { m_FontStyle = style; }
    void SetAnchor(int32_t anchor) { m_Anchor = anchor; }
    void SetAlignment(int32_t alignment) { m_Alignment = alignment; }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    void SetRichText(bool richText) { m_RichText = richText; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }

private:
    // Lays the text out at the pixel point its anchor sits on; false without a font.
    bool LayOut(const Rectf& cameraRect, float& originX, float& originY);

    std::string m_Text;
    int32_t m_Anchor = 0;
    int32_t m_Alignment = 0;
    Vector2f m_PixelOffset;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    PPtr<Font> m_Font;
    PPtr<Material> m_Material;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_PixelCorrect = true;
    bool m_RichText = true;
};

template <class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Align();
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_PixelOffset, "m_PixelOffset");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
}
