#include "Kits/ClassLibrary/System/Random.h"

#include "Kits/Lintra/LintraHeap.h"

#include <chrono>
#include <cstdlib>

namespace System
{
// clang-format off
LINTRA_CLASS(Random, lintra::kCorlibName, "System", "Random", Object, lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(inext, lintra::kFieldPrivate)
    LINTRA_FIELD(inextp, lintra::kFieldPrivate)
    LINTRA_FIELD(SeedArray, lintra::kFieldPrivate)
    LINTRA_METHOD_OVERLOAD(Next, int32_t (Self::*)(), lintra::kMethodPublic | lintra::kMethodVirtual)
    LINTRA_METHOD_OVERLOAD(Next, int32_t (Self::*)(int32_t), lintra::kMethodPublic | lintra::kMethodVirtual)
    LINTRA_METHOD_OVERLOAD(Next, int32_t (Self::*)(int32_t, int32_t), lintra::kMethodPublic | lintra::kMethodVirtual)
    LINTRA_METHOD(NextDouble, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
// clang-format on

namespace
{
constexpr int32_t kBig = INT32_MAX;
constexpr int32_t kSeed = 161803398;
constexpr int32_t kWords = 56; // word 0 is unused, as in Knuth's description

RandomSeedSource s_SeedSource = nullptr;

// The generator's arithmetic wraps round 32 bits, as the class library's unchecked integers do
// (large seeds start from a negative word).
int32_t WrappingSubtract(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t WrappingAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Environment.TickCount: milliseconds since the machine started, wrapping.
int32_t ClockSeed()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<int32_t>(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()));
}
} // namespace

void SetRandomSeedSource(RandomSeedSource source)
{
    s_SeedSource = source;
}

bool IsRandomSeedSourceInstalled()
{
    return s_SeedSource != nullptr;
}

Random* Random::New()
{
    return New(s_SeedSource != nullptr ? s_SeedSource() : ClockSeed());
}

Random* Random::New(int32_t seed)
{
    Random* random = lintra::New<Random>(&lintra::ClassStorage<Random>());
    random->Seed(seed);
    return random;
}

void Random::Seed(int32_t seed)
{
    SeedArray = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), kWords);
    int32_t* words = SeedArray->Elements();
    const int32_t magnitude = seed == INT32_MIN ? INT32_MAX : std::abs(seed);
    int32_t mj = kSeed - magnitude;
    words[55] = mj;
    int32_t mk = 1;
    for (int32_t i = 1; i < 55; ++i)
    {
        const int32_t ii = (21 * i) % 55;
        words[ii] = mk;
        mk = WrappingSubtract(mj, mk);
        if (mk < 0)
            mk = WrappingAdd(mk, kBig);
        mj = words[ii];
    }
    for (int32_t round = 1; round < 5; ++round)
        for (int32_t i = 1; i < kWords; ++i)
        {
            words[i] = WrappingSubtract(words[i], words[1 + (i + 30) % 55]);
            if (words[i] < 0)
                words[i] = WrappingAdd(words[i], kBig);
        }
    inext = 0;
    inextp = 21;
}

int32_t Random::InternalSample()
{
    int32_t* words = SeedArray->Elements();
    if (++inext >= kWords)
        inext = 1;
    if (++inextp >= kWords)
        inextp = 1;
    int32_t value = WrappingSubtract(words[inext], words[inextp]);
    if (value == kBig)
        --value;
    if (value < 0)
        value = WrappingAdd(value, kBig);
    words[inext] = value;
    return value;
}

double Random::Sample()
{
    return InternalSample() * (1.0 / kBig);
}

// A sample fine enough for ranges wider than Int32.MaxValue.
double Random::SampleForLargeRange()
{
    int32_t result = InternalSample();
    if (InternalSample() % 2 == 0)
        result = -result;
    double d = result;
    d += kBig - 1;
    d /= 2.0 * kBig - 1;
    return d;
}

int32_t Random::Next()
{
    return InternalSample();
}

int32_t Random::Next(int32_t maxValue)
{
    if (maxValue < 0)
        RaiseArgumentOutOfRange("maxValue", "'maxValue' must be greater than zero.");
    return static_cast<int32_t>(Sample() * maxValue);
}

int32_t Random::Next(int32_t minValue, int32_t maxValue)
{
    if (minValue > maxValue)
        RaiseArgumentOutOfRange("minValue", "'minValue' cannot be greater than maxValue.");
    const int64_t range = static_cast<int64_t>(maxValue) - minValue;
    if (range <= INT32_MAX)
        return static_cast<int32_t>(Sample() * static_cast<double>(range)) + minValue;
    return static_cast<int32_t>(static_cast<int64_t>(SampleForLargeRange() * static_cast<double>(range)) + minValue);
}

double Random::NextDouble()
{
    return Sample();
}
} // namespace System
