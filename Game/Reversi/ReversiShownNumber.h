#pragma once

#include "Kits/GuiKit/dfLabel.h"

#include <cstdint>

// The numbers the HUD and the move animation keep in labels (the shown score, the combo
// counter) are read back from the labels' texts.

// The label's text as a whole number ("07", "-1", "+2"); 0 when the label is missing or its text
// is not a number, so that a move still ends whatever a label shows.
int32_t ShownNumber(dfLabel* label);
// Writes the number with at least `digits` digits, as the HUD's "D2" does ("07", "-03", "12").
void ShowNumber(dfLabel* label, int32_t value, int32_t digits = 1);
