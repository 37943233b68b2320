#pragma once

#include "Runtime/Foundation/Math/Rect.h"

#include <cstdint>
#include <vector>

class GUIState;

// How a control takes the keyboard focus.
enum class FocusType : int32_t
{
    Native = 0,
    Keyboard = 1,
    Passive = 2,
};

// The control IDs of one object's GUI, in the order its controls asked for them. The layout
// pass records them; the passes after it hand out the same ID to the control that asks with the
// same hint at the same place, so a control keeps its ID from layout to repaint and from frame
// to frame.
class GUIControlIDList
{
public:
    void BeginPass() { m_Next = 0; }
    // After a layout pass, IDs past the last one asked for are forgotten.
    void EndPass(bool layout);
    int32_t GetNext(int32_t hint, bool layout);
    size_t GetCount() const { return m_Entries.size(); }

private:
    struct Entry
    {
        int32_t hint;
        int32_t id;
    };
    std::vector<Entry> m_Entries;
    size_t m_Next = 0;
};

// The next control ID for the hint (the rectangle is where the control lies; it takes part in
// nothing yet but keyboard navigation, which this GUI leaves to scripts).
int32_t GetGUIControlID(GUIState& state, int32_t hint, FocusType focusType);
int32_t GetGUIControlIDWithRect(GUIState& state, int32_t hint, FocusType focusType, const Rectf& rect);
