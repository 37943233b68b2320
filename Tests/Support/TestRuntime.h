#pragma once

// Whether this test process started the engine's run-time before the tests; cases that
// watch the memory manager's life from its first allocation need a process that did not.
bool TestProcessStartedRuntime();
