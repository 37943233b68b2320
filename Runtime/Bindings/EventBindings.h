#pragma once

struct EventRecord;

// KestoEngine.Event over the input's event records.
void RegisterEventBindings();

// The record Internal_SetNativeEvent made current for the immediate-mode GUI; null at first.
EventRecord* GetCurrentScriptEvent();
