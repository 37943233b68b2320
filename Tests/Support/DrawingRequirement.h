#pragma once

#include <string>

// Where drawing must work (CI, whose .ci/run installs EGL and Xvfb and sets
// KESTO_REQUIRE_DRAWING=1), a drawn-frame test that finds no display fails instead of skipping:
// a skip there would pass a run that drew nothing. Elsewhere such tests skip.
bool DrawingRequired();

// Records a failure of the running test when drawing is required; the caller skips either way.
void ReportNoDrawing(const std::string& reason);
