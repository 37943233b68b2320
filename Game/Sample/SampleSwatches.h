#pragma once

#include "UI/Core/Graphic.h"

// The sample's UI graphic: three coloured squares side by side across its rectangle (red, green,
// blue, each tinted by the graphic's colour), drawn on the sample's overlay canvas through the
// canvas update registry. It logs its first rebuild.
namespace Sample
{
struct Swatches : KestoEngine::UI::Graphic
{
    LINTRA_OBJECT(Swatches, KestoEngine::UI::Graphic)

    int32_t m_Rebuilds;

    void UpdateGeometry() override;
    void OnFillVBO(VertexList* vbo) override;
};

// The squares' colours, left to right, and the gap between two squares in pixels.
inline constexpr KestoEngine::Color kSampleSwatchColors[3] = {
    {0.9f, 0.2f, 0.2f, 1.0f}, {0.2f, 0.8f, 0.3f, 1.0f}, {0.2f, 0.4f, 0.9f, 1.0f}};
inline constexpr float kSampleSwatchGap = 2.0f;
// Where the squares sit: the canvas's top-right corner, inset, and their rectangle's size.
inline constexpr float kSampleSwatchesInset = 6.0f;
inline constexpr float kSampleSwatchesWidth = 52.0f;
inline constexpr float kSampleSwatchesHeight = 16.0f;

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleSwatches();
} // namespace Sample
