#pragma once

#include <pthread.h>

// The platform's scheduling calls as a table, so that the priority mapping can be exercised
// with a priority range that the default Linux scheduler (where every priority is 0) lacks.
struct ThreadScheduling
{
    int (*getParameters)(pthread_t thread, int* policy, int* priority);
    int (*setParameters)(pthread_t thread, int policy, int priority);
    int (*lowestPriority)(int policy);
    int (*highestPriority)(int policy);
};

const ThreadScheduling& PlatformThreadScheduling();
