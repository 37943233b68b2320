#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"

#include <cstdint>

// System.Random: the class library's subtractive generator (Knuth's, 55 lagged words), so that one
// seed always gives one sequence. `New()` seeds from the clock's millisecond count, which a seam
// lets tests fix; the game makes a fresh generator for each draw of its sounds and idle timers.
namespace System
{
struct Random : Object
{
    LINTRA_OBJECT(Random, Object)
    int32_t inext;
    int32_t inextp;
    lintra::ArrayOf<int32_t>* SeedArray;

    static Random* New();
    static Random* New(int32_t seed);

    // [0, Int32.MaxValue).
    int32_t Next();
    // [0, maxValue); a negative maxValue raises System.ArgumentOutOfRangeException.
    int32_t Next(int32_t maxValue);
    // [minValue, maxValue) (minValue when they are equal); minValue > maxValue raises
    // System.ArgumentOutOfRangeException.
    int32_t Next(int32_t minValue, int32_t maxValue);
    // [0, 1).
    double NextDouble();

private:
    void Seed(int32_t seed);
    int32_t InternalSample();
    double Sample();
    double SampleForLargeRange();
};

// The seed of `Random::New()`; null puts the clock back.
using RandomSeedSource = int32_t (*)();
void SetRandomSeedSource(RandomSeedSource source);
bool IsRandomSeedSourceInstalled();
} // namespace System
