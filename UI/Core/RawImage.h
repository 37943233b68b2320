#pragma once

#include "ScriptingAPI/Math/Rect.h"
#include "UI/Core/MaskableGraphic.h"

// The graphic that draws any texture, not only a sprite's, as one quad showing the part
// uvRect of it; without a live texture it draws the white texture.
namespace KestoEngine::UI
{
struct RawImage : MaskableGraphic
{
    LINTRA_OBJECT(RawImage, MaskableGraphic)

    Texture* m_Texture;
    Rect m_UVRect;

    void ctor();

    Texture* get_mainTexture() override;
    Texture* get_texture();
    void set_texture(Texture* value);
    Rect get_uvRect();
    void set_uvRect(Rect value);
    // The shown part's size in texels, the anchors pulled together.
    void SetNativeSize() override;
    void OnFillVBO(VertexList* vbo) override;

    // The fraction of the rectangle an axis of `texels` shown texels covers: an odd count is
    // shortened by one texel's share, no texel at all covers the whole axis.
    static float ShownExtent(int32_t texels);
    // The quad of a raw image over `rect` with `pivot`, of `texels` shown, in `color`.
    static void FillQuad(VertexList* vbo, Vector2 pivot, Vector2 rectSize, int32_t texelsX, int32_t texelsY, Rect uvRect,
                         Color32 color);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkRawImageClasses();
} // namespace KestoEngine::UI
