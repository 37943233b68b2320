#pragma once

#include "UI/Core/Text.h"

// The sample's UI title: a line in the built-in font near the top of the overlay canvas, outlined
// and shadowed, over a backdrop raw image that shows the middle of a small texture through its
// uvRect. Glyphs are rasterised at the canvas's scale, so the title stays sharp on a larger
// screen; once it has drawn it logs the font size the generator was asked for.
namespace Sample
{
struct UITitle : KestoEngine::UI::Text
{
    LINTRA_OBJECT(UITitle, KestoEngine::UI::Text)

    int32_t m_Updates;

    void Awake() override;
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};

// The title's text and size in canvas units (its backdrop's too), its font size, its inset from
// the canvas's top and its offset right of the centre.
inline constexpr const char* kSampleTitleText = "Kesto UI";
inline constexpr float kSampleTitleWidth = 240.0f;
inline constexpr float kSampleTitleHeight = 48.0f;
inline constexpr int32_t kSampleTitleFontSize = 28;
inline constexpr float kSampleTitleInset = 56.0f;
inline constexpr float kSampleTitleOffsetX = 260.0f;
// The backdrop's texture (a resource) and its size in texels.
inline constexpr const char* kSampleRawImagePath = "sample raw image";
inline constexpr int kSampleRawImageTexels = 8;

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleUITitle();
} // namespace Sample
