#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class Texture;

// A texture shown flat over a camera's view: placed by its transform, sized by its transform's
// scale times the camera's rectangle plus the pixel inset, its borders kept unstretched. The
// colour is doubled when drawn, so mid grey shows the texture as it is.
class GUITexture : public GUIElement
{
public:
    using Base = GUIElement;
    static constexpr int32_t kClassID = 131;
    static constexpr int32_t kBaseClassID = 133;
    static constexpr const char* kClassName = "GUITexture";
    static constexpr bool kIsAbstract = false;

    GUITexture(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}
    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Rectf GetScreenRect(const Rectf& cameraRect) override;
    void RenderGUIElement(const Rectf& cameraRect) override;

    // Stores the texture and takes its width and height as the element's pixel size (centred).
    void SetTexture(Texture* texture);
    Texture* GetTexture() const;
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetBorders(int left, int right, int top, int bottom)
    {
        m_LeftBorder = left;
        m_RightBorder = right;
        m_TopBorder = top;
        m_BottomBorder = bottom;
    }

private:
    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color{0.5f, 0.5f, 0.5f, 0.5f};
    Rectf m_PixelInset;
    int32_t m_LeftBorder = 0;
    int32_t m_RightBorder = 0;
    int32_t m_TopBorder = 0;
    int32_t m_BottomBorder = 0;
};

template <class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture", 0x800);
    transfer.Transfer(m_Color, "m_Color", 0x800);
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}
