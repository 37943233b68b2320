#pragma once

#include "Runtime/Foundation/Threads/ThreadID.h"

// Threads that are not the engine's own (audio callbacks, platform completion handlers) attach
// to the runtime for as long as they call scripts: four counted slots under one recursive mutex.

constexpr int kScriptingThreadSlotCount = 4;

// The calling thread's identifier once it is attached (again), or 0 when every slot is taken
// by another thread.
ThreadID AttachThreadToScripting();
// Counts one entry off; at zero detaches the thread and frees its slot. False when the thread
// had no slot.
bool DetachThreadFromScripting();

// The loading thread reads objects with script fields, so it is attached to the runtime for its
// whole life, outside the four slots: attached at its start, detached before it ends. Nothing
// happens before the runtime has started.
void AttachLoadingThreadToScripting();
void DetachLoadingThreadFromScripting();

// Attachment for the length of a scope, as callbacks use it: the main thread is attached by
// the runtime itself; any other thread takes a slot. When no slot is free the scope is not
// attached, the caller must not touch managed objects, and one error is logged per thread.
class ScriptingThreadScope
{
public:
    ScriptingThreadScope();
    ~ScriptingThreadScope();
    ScriptingThreadScope(const ScriptingThreadScope&) = delete;
    ScriptingThreadScope& operator=(const ScriptingThreadScope&) = delete;

    bool IsAttached() const { return m_Attached; }

private:
    bool m_Attached = false;
    bool m_TookSlot = false;
};
