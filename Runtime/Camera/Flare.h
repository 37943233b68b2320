#pragma once

#include "Runtime/Camera/ReferencedClassNames.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <vector>

class ShaderChannelMap;

// One image of a flare, placed along the line from the source (position 0) through the screen
// centre (1).
struct FlareElement
{
    uint32_t m_ImageIndex = 0;
    float m_Position = 0.0f;
    float m_Size = 0.5f;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 0.0f};
    bool m_UseLightColor = true;
    bool m_Rotate = false;
    bool m_Zoom = true;
    bool m_Fade = true;

    static const char* GetTypeString() { return "FlareElement"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        constexpr int32_t kShownInInspector = 0x800;
        transfer.Transfer(m_ImageIndex, "m_ImageIndex", kShownInInspector);
        transfer.Transfer(m_Position, "m_Position", kShownInInspector);
        transfer.Transfer(m_Size, "m_Size", kShownInInspector);
        transfer.Transfer(m_Color, "m_Color", kShownInInspector);
        transfer.Transfer(m_UseLightColor, "m_UseLightColor");
        transfer.Transfer(m_Rotate, "m_Rotate");
        transfer.Transfer(m_Zoom, "m_Zoom");
        transfer.Transfer(m_Fade, "m_Fade");
    }
};

// One vertex of a flare quad: camera-space position, 8-bit colour, texture coordinate.
struct FlareVertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(FlareVertex) == 24);

// A cell of a flare atlas: (left, top)-(right, bottom) in texture space, already inset.
struct FlareImageRect
{
    float u0, v0, u1, v1;
};

// Where image `image` lies in a flare texture of the given layout, inset by the half texel.
FlareImageRect FlareImageRectOfLayout(int32_t layout, int32_t image, Vector2f halfTexel);

// A lens flare asset: an image atlas and the elements drawn from it.
class Flare : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 121;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "Flare";
    static constexpr bool kIsAbstract = false;

    Flare(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    // Writes the elements of the flare as quads into the dynamic buffer and draws them once:
    // p is the source's camera-space position, brightness its faded strength.
    void Draw(const Vector3f& p, const ColorRGBAf& sourceColor, const ShaderChannelMap& channels, float brightness);
    // The quads of Draw, four vertices per element, without the fog; for the draw and its tests.
    void WriteVertices(const Vector3f& p, const ColorRGBAf& sourceColor, float brightness, FlareVertex* out);

    std::vector<FlareElement>& GetElements() { return m_Elements; }
    const std::vector<FlareElement>& GetElements() const { return m_Elements; }
    // The texture when it resolves, else null.
    Object* GetTexture() const;
    PPtr<TextureClassName> GetTexturePPtr() const { return m_FlareTexture; }
    void SetTexture(PPtr<TextureClassName> texture) { m_FlareTexture = texture; }
    int32_t GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int32_t layout) { m_TextureLayout = layout; }
    bool GetUseFog() const { return m_UseFog; }
    void SetUseFog(bool useFog) { m_UseFog = useFog; }
    const Vector2f& GetHalfTexel() const { return m_HalfTexel; }

private:
    void ComputeHalfTexelIfNeeded();

    std::vector<FlareElement> m_Elements;
    PPtr<TextureClassName> m_FlareTexture;
    int32_t m_TextureLayout = 0;
    bool m_UseFog = true;
    // -1 until the next draw measures the texture.
    Vector2f m_HalfTexel{0.0f, 0.0f};
};

template <class TransferFunction>
void Flare::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    constexpr int32_t kShownInInspector = 0x800;
    transfer.Transfer(m_FlareTexture, "m_FlareTexture", kShownInInspector);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_TextureLayout, "m_TextureLayout", kShownInInspector);
        transfer.Transfer(m_Elements, "m_Elements", kShownInInspector);
        transfer.Transfer(m_UseFog, "m_UseFog");
    }
}

// The flare a reference names when it resolves to one, else null.
Flare* ResolveFlare(int32_t instanceID);
