#pragma once

#include "UI/Core/Graphic.h"

// The sample's laid-out UI: a panel on the overlay canvas holding a column (a header row of
// three blocks, then four rows) whose height a content-size fitter takes from the column. When
// it wakes it builds its children and puts a screen-size scaler on the canvas, so the design
// of 1024 x 768 follows the screen's width; it logs where the layout put it.
namespace Sample
{
// A plain quad in the graphic's colour.
struct LayoutBlock : KestoEngine::UI::Graphic
{
    LINTRA_OBJECT(LayoutBlock, KestoEngine::UI::Graphic)
};

struct LayoutList : KestoEngine::UI::Graphic
{
    LINTRA_OBJECT(LayoutList, KestoEngine::UI::Graphic)

    int32_t m_Updates;

    void Awake() override;
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)

    LayoutBlock* AddBlock(const char* name, KestoEngine::Transform* parent, KestoEngine::Color color);
};

// The design: the scaler's reference resolution, the panel's width and inset from the canvas's
// left edge (it is centred vertically), and the column's padding, spacing and row heights.
inline constexpr float kSampleLayoutReferenceWidth = 1024.0f;
inline constexpr float kSampleLayoutReferenceHeight = 768.0f;
inline constexpr float kSampleLayoutListWidth = 240.0f;
inline constexpr float kSampleLayoutListInset = 16.0f;
inline constexpr int32_t kSampleLayoutPadding = 8;
inline constexpr float kSampleLayoutSpacing = 6.0f;
inline constexpr int32_t kSampleLayoutHeaderPadding = 6;
inline constexpr float kSampleLayoutHeaderBlockHeight = 28.0f;
inline constexpr float kSampleLayoutRowHeight = 24.0f;
inline constexpr int kSampleLayoutRows = 4;

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleLayoutList();
} // namespace Sample
