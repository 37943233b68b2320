#pragma once

#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"

#include <cstdint>

// The story screens' layout for the screen they run on (the story and the fixed intro share it).
// The pages were drawn for a 1080-pixel-wide panel: wider than 640 the panel takes 85% of the
// screen and is centred, its full-screen background and the gradient behind the text stay at the
// screen's edges (they are the panel's children, so they move back by what the panel moved).
// Heights are measured as the GUI kit's relative positions with y up: 0 at the parent's top, so
// the text's bottom is its y minus its height.
namespace Game
{
// The story panel's width on a screen of that width.
float StoryPanelWidth(int32_t screenWidth);
void ResizeStoryPanel(dfPanel* panel, dfPanel* background, int32_t screenWidth, int32_t screenHeight);
// The continue button below the text, two fifths of the way down the room the button leaves.
void PositionStoryButton(dfButton* button, dfLabel* text, int32_t screenHeight);
void ResizeStoryGradient(dfPanel* gradient, dfPanel* story, int32_t screenWidth);
} // namespace Game
