#include "Runtime/IMGUI/GUIClip.h"

#include "Platform/iOS/EventRecord.h"
#include "Runtime/Foundation/Log/LogSink.h"

#include <algorithm>

Rectf IntersectRects(const Rectf& rect, const Rectf& bounds)
{
    const float left = std::max(rect.x, bounds.x);
    const float top = std::max(rect.y, bounds.y);
    const float right = std::min(rect.GetXMax(), bounds.GetXMax());
    const float bottom = std::min(rect.GetYMax(), bounds.GetYMax());
    return Rectf(left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top));
}

void GUIClipState::BeginPass(const Rectf& screenRect)
{
    m_Levels.clear();
    m_Levels.push_back(Level{screenRect, Vector2f(screenRect.x, screenRect.y)});
    m_Matrix = Matrix4x4f();
}

void GUIClipState::Push(const Rectf& screenRect, const Vector2f& scrollOffset, const Vector2f& renderOffset,
                        bool resetOffset)
{
    const Vector2f parentOrigin = m_Levels.empty() || resetOffset ? Vector2f(0.0f, 0.0f) : m_Levels.back().origin;
    const Rectf onScreen(screenRect.x + parentOrigin.x, screenRect.y + parentOrigin.y, screenRect.width, screenRect.height);
    const Rectf visible = m_Levels.empty() ? onScreen : IntersectRects(onScreen, m_Levels.back().visibleRect);
    const Vector2f origin(onScreen.x + scrollOffset.x + renderOffset.x, onScreen.y + scrollOffset.y + renderOffset.y);
    m_Levels.push_back(Level{visible, origin});
}

void GUIClipState::Pop()
{
    if (m_Levels.size() <= 1)
    {
        ReportLogMessage("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)", 0,
                         __FILE__, __LINE__, kLogModeError, 0);
        return;
    }
    m_Levels.pop_back();
}

Vector2f GUIClipState::Unclip(const Vector2f& point) const
{
    if (m_Levels.empty())
        return point;
    return Vector2f(point.x + m_Levels.back().origin.x, point.y + m_Levels.back().origin.y);
}

Vector2f GUIClipState::Clip(const Vector2f& point) const
{
    if (m_Levels.empty())
        return point;
    return Vector2f(point.x - m_Levels.back().origin.x, point.y - m_Levels.back().origin.y);
}

Rectf GUIClipState::UnclipRect(const Rectf& rect) const
{
    const Vector2f corner = Unclip(Vector2f(rect.x, rect.y));
    return Rectf(corner.x, corner.y, rect.width, rect.height);
}

Rectf GUIClipState::GetVisibleRect() const
{
    return m_Levels.empty() ? Rectf() : m_Levels.back().visibleRect;
}

bool GUIClipState::IsVisible(const Vector2f& screenPoint) const
{
    return RectContains(GetVisibleRect(), screenPoint);
}

// The event is taken for the managed side's symmetry; clips change only what later drawing and
// hit tests of this pass see.
void GUIClipPush(GUIClipState& clip, const EventRecord&, const Rectf& screenRect, const Vector2f& renderOffset,
                 bool resetOffset, float scrollX, float scrollY)
{
    clip.Push(screenRect, Vector2f(scrollX, scrollY), renderOffset, resetOffset);
}

void GUIClipPop(GUIClipState& clip, const EventRecord&)
{
    clip.Pop();
}

void GUIClipSetMatrix(GUIClipState& clip, const EventRecord&, const Matrix4x4f& matrix)
{
    clip.SetMatrix(matrix);
}
