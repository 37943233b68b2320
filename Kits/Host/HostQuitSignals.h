#pragma once

// SIGINT and SIGTERM ask the application to quit the way the window system's quit does, so the
// engine shuts down in order (scripts told, preferences synced, the last frame saved). The
// handler only records the request; the application's run loop takes it on its next turn. A
// second signal ends the process at once, for a quit that hangs.

// Installs the handlers for SIGINT and SIGTERM and forgets any request recorded before.
void HostInstallQuitSignalHandlers();
// Whether a quit signal arrived and has not been taken yet.
bool HostQuitSignalPending();
// Answers whether a quit signal arrived since the last call, and forgets it.
bool HostTakeQuitSignal();
