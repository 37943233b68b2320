#pragma once

// Every deliberate end of the process goes through HostExitProcess, so that a start-up
// failure can be observed inside a test: the test installs a function that records the status
// and returns, and the caller then returns as if the process had ended.
using HostExitFunction = void (*)(int status);

// Null restores the default, which ends the process with exit().
void SetHostExitFunction(HostExitFunction function);
HostExitFunction GetHostExitFunction();
// Whether a replacement of the default is in place.
bool IsHostExitFunctionInstalled();

// Calls the installed function. Returns only when a replacement returns; the caller must then
// give up what it was doing.
void HostExitProcess(int status);
