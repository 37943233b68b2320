#pragma once

#include "Runtime/Foundation/Math/Rect.h"

class GUIState;
class GUIStyle;
struct GUIContent;

// Control hints: the kinds of control asking for IDs.
constexpr int32_t kGUIButtonHint = 0x42746e; // "Btn"
constexpr int32_t kGUIWindowHint = 0x57696e; // "Win"

// A label draws its content with the style on repaint and takes no input.
void GUILabel(GUIState& state, const Rectf& position, const GUIContent& content, const GUIStyle& style);
// A button becomes the hot control when pressed inside its rectangle and answers true when the
// press is released inside it; the events it handles become used. Drawn on repaint.
bool GUIButton(GUIState& state, const Rectf& position, const GUIContent& content, const GUIStyle& style);
