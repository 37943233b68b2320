#pragma once

// The collector's interface as the runtime uses it: threads are attached explicitly (no
// redirection of pthread_create), so an engine thread is unknown to the collector until
// it attaches.
#ifndef GC_THREADS
#define GC_THREADS 1
#endif
#ifndef GC_NO_THREAD_REDIRECTS
#define GC_NO_THREAD_REDIRECTS 1
#endif
#include <gc/gc.h>
