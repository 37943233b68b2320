#pragma once

#include "Runtime/Foundation/Log/LogSink.h"

#include <cstdarg>

// Console output: every print goes to the installed hook first, then to standard output.
// A hook that returns 0 consumes the text.
using ConsolePrintHook = int (*)(ConsoleLevel level, const char* format, va_list arguments);

void SetConsolePrintHook(ConsolePrintHook hook);
bool IsConsolePrintHookInstalled();

// Sees the text of every print, formatted, before the hook does, on whichever thread prints:
// for watchers of the output (a scripted run waiting for a log line). One at a time; null
// removes it.
using ConsoleObserver = void (*)(ConsoleLevel level, const char* text);
void SetConsoleObserver(ConsoleObserver observer);

void ConsoleVPrintf(ConsoleLevel level, const char* format, va_list arguments);
void ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsolePrintfError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsolePrintfAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsolePrintfWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ConsolePrintfLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Prints a long text line by line, cutting lines longer than maxLineLength (-1: 1,023).
void ConsolePrintLongText(const char* text, int maxLineLength);
