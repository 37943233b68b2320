#pragma once

// Platform events that must reach scripts but arrive when scripts may not run (in the middle of
// a display reconfiguration) are only marked; the player loop delivers them at a fixed point of
// the next frame, on the main thread. Main thread only, no lock.

// Marks the displays-updated event; the next delivery calls the scripts once.
void QueueDisplaysUpdatedEvent();
// Once per frame: calls the displays-updated receiver when the mark is set, then clears the
// mark (a mark set again during the call is cleared with it).
void DeliverDeferredScriptEvents();
bool IsDisplaysUpdatedEventQueued();

// The scripts' receiver (the managed Display.FireDisplaysUpdated), installed by the script
// runtime's start; with none installed a marked event is dropped at delivery.
void SetDisplaysUpdatedReceiver(void (*receiver)());
