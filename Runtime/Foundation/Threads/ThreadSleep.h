#pragma once

#include <ctime>

// The seconds and nanoseconds ThreadSleep sleeps for a duration: whole seconds from the
// duration rounded to single precision, the rest in whole microseconds.
timespec SplitSleepDuration(double seconds);

// Sleeps once; an interruption ends the sleep early. Negative durations return at once.
void ThreadSleep(double seconds);
