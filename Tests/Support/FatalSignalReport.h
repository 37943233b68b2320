#pragma once

// A test binary that dies of a fault prints which thread died and its call stack to stderr
// before the signal takes its usual course: test machines keep no core files, so an
// intermittent crash would otherwise leave only its exit status behind.
void InstallFatalSignalReport();
