#pragma once

#include <cstdint>

// The analysis screens' fitting to the screen as plain numbers, apart from the controls they
// move: the GUI's pixels, positions being top edges with y up (0 at the top of the screen).
namespace Game
{
// A content panel's new size and how far it moves right; its full-screen background takes the
// screen's size and moves left by as much, so the panel is centred and the screen still covered.
struct PanelFit
{
    float width = 0.0f;
    float height = 0.0f;
    float shift = 0.0f;
};

// The analysis scene's panels: 2:3, at most 1080 x 1620, as wide as the screen when the panel is
// wider than the screen's aspect, else as wide as the screen's height allows (whole pixels).
PanelFit FitAnalysisPanel(int32_t screenWidth, int32_t screenHeight, float panelWidth, float panelHeight);
// The tutorial's 9:16 panel: the whole width on small screens (640 or less), else 85% of it.
PanelFit FitTutorialPanel(int32_t screenWidth, int32_t screenHeight);

// The intro picture: `ratio` times the screen's height (at most `maxHeight`), at most the screen's
// width, 4:5, moved right and down by half the room left on each axis.
struct IntroFit
{
    float width = 0.0f;
    float height = 0.0f;
    float right = 0.0f;
    float down = 0.0f;
};
IntroFit FitIntroPanel(int32_t screenWidth, int32_t screenHeight, float maxHeight, float ratio);

// Where an answer layout of `panelHeight` goes under the question whose top is `questionTop`:
// centred between the question's bottom and the footer when it fits; otherwise its bottom meets
// the footer, the question moves down to sit on it (`questionTop`) and the slide above becomes a
// square of `slideSide`.
struct AnswerPlacement
{
    bool fits = true;
    float panelTop = 0.0f;
    float questionTop = 0.0f;
    float slideSide = 0.0f;
};
AnswerPlacement PlaceAnswerPanel(float screenHeight, float questionTop, float questionHeight, float footerHeight,
                                 float panelHeight);
} // namespace Game
