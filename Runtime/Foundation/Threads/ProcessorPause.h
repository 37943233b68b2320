#pragma once

#include <chrono>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

// Tells the processor that this thread is busy-waiting, so it spends less power and leaves more
// of a shared core to its sibling while the loop runs.
inline void PauseProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// What a spinner does between its rounds of pauses besides reading the clock. Yield offers its
// processor to any other runnable thread: a spinner then costs nothing but its own time slice when
// the machine has more runnable threads than processors, where a plain spin would keep the very
// thread it waits for off a processor.
enum class SpinRounds
{
    Pause,
    Yield,
};

// Busy-waits until `ready()` answers true or `limit` has passed; true when it became ready. The
// clock is read only every few pauses, as reading it costs more than one round of the loop.
template <class Ready>
bool SpinUntil(Ready&& ready, std::chrono::nanoseconds limit, SpinRounds rounds = SpinRounds::Pause)
{
    constexpr int kPausesBetweenClockReads = 32;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;)
    {
        for (int i = 0; i < kPausesBetweenClockReads; ++i)
        {
            if (ready())
                return true;
            PauseProcessor();
        }
        if (rounds == SpinRounds::Yield)
            std::this_thread::yield();
        if (std::chrono::steady_clock::now() >= deadline)
            return ready();
    }
}
