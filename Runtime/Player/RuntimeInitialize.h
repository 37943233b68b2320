#pragma once

// The engine's run-time start, run once when the application starts: records the main
// thread, creates the standard allocators and runs the start-up table.
void RuntimeInitialize();
// The run-time's end, run once after RuntimeInitialize (also registered to run at exit).
void RuntimeCleanup();
bool IsRuntimeInitialized();
