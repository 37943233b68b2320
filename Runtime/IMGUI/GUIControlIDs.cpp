#include "Runtime/IMGUI/GUIControlIDs.h"

#include "Runtime/IMGUI/GUIState.h"

namespace
{
// IDs are unique over the run; 0 means no control.
int32_t s_LastControlID = 0;

int32_t NewControlID()
{
    return ++s_LastControlID;
}
} // namespace

void GUIControlIDList::EndPass(bool layout)
{
    if (layout && m_Next < m_Entries.size())
        m_Entries.resize(m_Next);
}

int32_t GUIControlIDList::GetNext(int32_t hint, bool layout)
{
    if (m_Next < m_Entries.size() && m_Entries[m_Next].hint == hint)
        return m_Entries[m_Next++].id;
    if (layout || m_Next >= m_Entries.size())
    {
        // New controls from here on (or a first pass that is no layout): the rest of the list is
        // built again.
        m_Entries.resize(m_Next);
        m_Entries.push_back(Entry{hint, NewControlID()});
        return m_Entries[m_Next++].id;
    }
    // A control the last layout did not see: the next one with its hint, else a fresh ID.
    for (size_t i = m_Next; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].hint == hint)
        {
            m_Next = i + 1;
            return m_Entries[i].id;
        }
    }
    return NewControlID();
}

int32_t GetGUIControlID(GUIState& state, int32_t hint, FocusType)
{
    return state.GetControlIDs().GetNext(hint, state.GetEventType() == EventType::Layout);
}

int32_t GetGUIControlIDWithRect(GUIState& state, int32_t hint, FocusType focusType, const Rectf&)
{
    return GetGUIControlID(state, hint, focusType);
}
