#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What a debug layer would report: every misuse the recording layer finds is kept here, so
// tests fail on it, and printed to standard error as it happens. Calls can also be told to
// fail, to drive the callers' failure paths.

void MetalReportValidationError(const std::string& message);
// The errors since the last clear, in order.
std::vector<std::string> MetalValidationErrors();
void MetalClearValidationErrors();
// Whether errors are also printed (on by default).
void MetalSetPrintValidationErrors(bool print);
// Whether committed command buffers check that the buffer ranges they read are not rewritten
// before they complete (on by default). Benchmarks of the engine's own cost turn it off, as a
// debug layer is off when speed is measured.
void MetalSetCheckBuffersInFlight(bool check);
bool MetalChecksBuffersInFlight();

// The next call of the selector (for example "newTextureWithDescriptor:") after skip further
// calls fails: it returns nothing. One failure per injection.
void MetalInjectFailure(const char* selector, int skip = 0);
void MetalClearInjectedFailures();
// Consumes an injected failure of the selector; true when this call fails.
bool MetalShouldFail(const char* selector);
