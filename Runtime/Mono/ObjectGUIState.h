#pragma once

#include <cstdint>

// A behaviour's own immediate-mode GUI state: made at its first OnGUI and freed with the
// behaviour. The GUI module makes it current while the behaviour's OnGUI runs (the layout
// pass it last built, the keyboard control it owns).
struct ObjectGUIState
{
    int32_t keyboardControl = 0;
    // The GUI module's layout cache of this behaviour; it owns and frees it.
    void* layoutCache = nullptr;
    void (*freeLayoutCache)(void* cache) = nullptr;

    ObjectGUIState() = default;
    ObjectGUIState(const ObjectGUIState&) = delete;
    ObjectGUIState& operator=(const ObjectGUIState&) = delete;
    ~ObjectGUIState()
    {
        if (layoutCache != nullptr && freeLayoutCache != nullptr)
            freeLayoutCache(layoutCache);
    }
};
