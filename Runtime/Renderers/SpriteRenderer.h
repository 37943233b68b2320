#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/ShaderPropertyBlock.h"
#include "Runtime/Textures/Sprite.h"

#include <cstdint>

// Draws one Sprite tinted by a colour, with the sprite's texture as the renderer's "_MainTex".
// It owns no vertex buffer: each draw streams the sprite's vertices into the device's dynamic
// buffer, alone or merged with neighbouring sprite renderers into batches.
class SpriteRenderer : public Renderer
{
public:
    using Base = Renderer;
    static constexpr int32_t kClassID = 212;
    static constexpr int32_t kBaseClassID = 25;
    static constexpr const char* kClassName = "SpriteRenderer";
    static constexpr bool kIsAbstract = false;
    // A batch closes before the sprite that would bring it past this many indices.
    static constexpr uint32_t kMaxBatchIndices = 2048;
    static constexpr const char* kDefaultMaterialName = "Sprites-Default.mat";

    SpriteRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SpriteRenderer() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    // Made from code: one material slot holding the default sprite material.
    void SmartReset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    // Class initialisation: the animation binding and the end-of-initialisation lookup of the
    // default material; clean-up undoes both.
    static void InitializeClass();
    static void CleanupClass();

    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    void Render(int32_t subMesh, const ShaderChannelMap& channels) override;
    using Renderer::Render;

    PPtr<Sprite> GetSprite() const { return m_Sprite; }
    // The sprite when the reference reaches one.
    Sprite* GetResolvedSprite() const;
    // A different sprite marks the bounds dirty and refreshes the texture properties.
    void SetSprite(int32_t instanceID);
    const ColorRGBAf& GetColor() const { return m_Color; }
    // Read at every draw, so nothing is marked.
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    // The colour as drawn: linear in a linear project, then 8 bits per channel.
    uint32_t GetDrawingColor() const;

    // "_MainTex" and "_MainTex_TexelSize" from the sprite's texture, when the sprite resolves.
    void UpdateTextureProperties();
    // The texture properties; null before the first refresh that found a sprite.
    const ShaderPropertyBlock* GetTextureProperties() const { return m_TextureProperties; }

    // The batch routine for runs of sprite-renderer entries that share a pass.
    static void RenderBatch(const BatchInstance* instances, size_t count, const MaterialPass& pass);
    // The built-in "Sprites-Default.mat" once graphics are initialised; null before or without.
    static Material* GetDefaultSpriteMaterial();
    // Looks the default material up again (the end of graphics initialisation runs this).
    static void FindDefaultSpriteMaterial();

private:
    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    ShaderPropertyBlock* m_TextureProperties = nullptr;
};

// sRGB to linear as sprite colours are converted; above 1 the power 2.4 continues.
float SpriteGammaToLinear(float value);

template <class TransferFunction>
void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapping)
        transfer.Transfer(m_Sprite, "m_Sprite");
    else
    {
        transfer.Transfer(m_Sprite, "m_Sprite");
        transfer.Transfer(m_Color, "m_Color");
        transfer.Align();
    }
}
