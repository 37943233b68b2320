#pragma once

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector2.h"

#include <vector>

struct EventRecord;

// The nested clip rectangles of the immediate-mode GUI. Each level clips to its rectangle (in
// screen pixels, y down) and moves the coordinates of what is drawn and hit inside it: the
// content's origin is the rectangle's corner plus the scroll and render offsets. The first level
// is the screen, pushed when a GUI pass begins.
class GUIClipState
{
public:
    struct Level
    {
        // The visible part, in screen pixels, already cut by the enclosing levels.
        Rectf visibleRect;
        // Where the content's (0, 0) lies on the screen.
        Vector2f origin;
    };

    // The screen level; the stack starts over from it.
    void BeginPass(const Rectf& screenRect);
    void EndPass() { m_Levels.clear(); }
    // With resetOffset the rectangle is taken in screen pixels, not in the enclosing content's.
    void Push(const Rectf& screenRect, const Vector2f& scrollOffset, const Vector2f& renderOffset, bool resetOffset);
    // Logs the imbalance and changes nothing when only the screen level is left.
    void Pop();
    int GetDepth() const { return static_cast<int>(m_Levels.size()); }

    // Content coordinates to screen pixels and back.
    Vector2f Unclip(const Vector2f& point) const;
    Vector2f Clip(const Vector2f& point) const;
    Rectf UnclipRect(const Rectf& rect) const;
    // The visible rectangle in screen pixels (nothing visible without a level).
    Rectf GetVisibleRect() const;
    // Whether a screen point lies in the visible rectangle.
    bool IsVisible(const Vector2f& screenPoint) const;

    void SetMatrix(const Matrix4x4f& matrix) { m_Matrix = matrix; }
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }

private:
    std::vector<Level> m_Levels;
    Matrix4x4f m_Matrix;
};

void GUIClipPush(GUIClipState& clip, const EventRecord& event, const Rectf& screenRect, const Vector2f& renderOffset,
                 bool resetOffset, float scrollX, float scrollY);
void GUIClipPop(GUIClipState& clip, const EventRecord& event);
void GUIClipSetMatrix(GUIClipState& clip, const EventRecord& event, const Matrix4x4f& matrix);

// The part of `rect` inside `bounds` (zero size when they do not meet).
Rectf IntersectRects(const Rectf& rect, const Rectf& bounds);
// Half-open: x in [x, x + width), y in [y, y + height).
inline bool RectContains(const Rectf& rect, const Vector2f& point)
{
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}
