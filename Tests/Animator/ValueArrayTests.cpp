#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/ValueArray.h"
#include "Tests/Animator/KinetraStreams.h"

#include <gtest/gtest.h>

#include <cmath>

namespace valuearraytests
{
using namespace kinetra;

// Two values of every storage type, bools and triggers sharing the bool part, and one entry of a
// code without storage.
struct ValueSet
{
    ValueSet()
    {
        const uint32_t types[] = {kPositionType, kQuaternionType, kScaleType, kFloatType, kIntType, kBoolType,
                                  kPositionType, kQuaternionType, kScaleType, kFloatType, kIntType, kTriggerType, 10};
        constant = CreateValueArrayConstant(0, 13, allocator);
        uint32_t next[16] = {};
        for (uint32_t i = 0; i < 13; ++i)
        {
            ValueConstant& entry = constant->m_ValueArray[i];
            entry.m_ID = 100 + i;
            entry.m_Type = types[i];
            const uint32_t storage = types[i] == kTriggerType ? kBoolType : types[i];
            entry.m_Index = next[storage]++;
        }
    }
    ValueArray* Make() { return CreateValueArray(*constant, allocator); }
    ValueArrayMask* MakeMask(bool flag)
    {
        ValueArrayMask* mask = CreateValueArrayMask(*constant, allocator);
        SetValueArrayMask(*mask, flag);
        return mask;
    }

    memory::ChainedAllocator allocator;
    ValueArrayConstant* constant = nullptr;
};

void ExpectFloat4(const float4& value, const float4& expected, const char* what)
{
    EXPECT_NEAR(value.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(value.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(value.z, expected.z, 1e-5f) << what;
    EXPECT_NEAR(value.w, expected.w, 1e-5f) << what;
}

TEST(ValueArray, CreatedFromAConstantCountsEachStorageTypeAndStartsAtRest)
{
    ValueSet set;
    ValueArray* values = set.Make();
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->m_BoolCount, 2u) << "bools and triggers share the bool part";
    EXPECT_EQ(values->m_IntCount, 2u);
    EXPECT_EQ(values->m_FloatCount, 2u);
    EXPECT_EQ(values->m_PositionCount, 2u);
    EXPECT_EQ(values->m_QuaternionCount, 2u);
    EXPECT_EQ(values->m_ScaleCount, 2u);
    ExpectFloat4(values->m_QuaternionValues[1], {0, 0, 0, 1}, "rotation");
    ExpectFloat4(values->m_ScaleValues[0], {1, 1, 1, 1}, "scale");
    ExpectFloat4(values->m_PositionValues[0], {0, 0, 0, 0}, "position");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(values->m_PositionValues.Get()) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(values->m_QuaternionValues.Get()) % 16, 0u);

    ValueArrayMask* mask = CreateValueArrayMask(*set.constant, set.allocator);
    EXPECT_EQ(mask->m_BoolCount, 0u);
    EXPECT_TRUE(mask->m_BoolValues.IsNull());
    EXPECT_EQ(mask->m_IntCount, 2u);
    EXPECT_EQ(mask->m_IntValues[1], 0);

    EXPECT_EQ(FindValueIndex(set.constant, 104), 4u);
    EXPECT_EQ(FindValueIndex(set.constant, 999), kNoIndex);
    EXPECT_EQ(FindValueIndex(nullptr, 104), kNoIndex);
    set.constant->m_ValueArray[7].m_ID = 104;
    EXPECT_EQ(FindValueIndex(set.constant, 104), 4u) << "the first of two equal IDs";
}

TEST(ValueArray, MaskOperationsLeaveTheBoolPartAlone)
{
    ValueSet set;
    ValueArrayMask* a = set.MakeMask(false);
    ValueArrayMask* b = set.MakeMask(false);
    a->m_IntValues[0] = 1;
    b->m_IntValues[1] = 1;
    b->m_FloatValues[0] = 1;
    OrValueArrayMask(*a, *b);
    EXPECT_EQ(a->m_IntValues[0] + a->m_IntValues[1] + a->m_FloatValues[0], 3);
    AndValueArrayMask(*a, *b);
    EXPECT_EQ(a->m_IntValues[0], 0);
    EXPECT_EQ(a->m_IntValues[1], 1);
    InvertValueArrayMask(*a);
    EXPECT_EQ(a->m_IntValues[0], 1);
    EXPECT_EQ(a->m_ScaleValues[1], 1);
    EXPECT_EQ(a->m_FloatValues[0], 0);
    CopyValueArrayMask(*a, *b);
    EXPECT_EQ(a->m_IntValues[0], 0);
    EXPECT_EQ(a->m_PositionValues[0], 0);

    // A mask made from a constant copies no bools.
    ValueArray* source = set.Make();
    ValueArray* destination = set.Make();
    source->m_BoolValues[0] = 1;
    source->m_IntValues[1] = 7;
    ValueArrayMaskedCopy(*source, *destination, *set.MakeMask(true));
    EXPECT_EQ(destination->m_BoolValues[0], 0);
    EXPECT_EQ(destination->m_IntValues[1], 7);
}

TEST(ValueArray, GatherAndScatterFollowTheMapAndSkipMismatchedTypes)
{
    ValueSet set;
    ValueArray* source = set.Make();
    source->m_FloatValues[1] = 2.5f;
    source->m_PositionValues[0] = {1, 2, 3, 4};
    ValueArrayConstant* small = CreateValueArrayConstant(kFloatType, 2, set.allocator);
    ValueArray* gathered = CreateValueArray(*small, set.allocator);
    // Entry 0 takes source entry 9 (the second float), entry 1 would take a position: skipped.
    const uint32_t gather[2] = {9, 0};
    ValueArrayGather(*set.constant, *source, *small, *gathered, gather);
    EXPECT_EQ(gathered->m_FloatValues[0], 2.5f);
    EXPECT_EQ(gathered->m_FloatValues[1], 0.0f);

    ValueArray* back = set.Make();
    const uint32_t scatter[2] = {kNoIndex, 3};
    gathered->m_FloatValues[1] = 9.0f;
    ValueArrayScatter(*small, *gathered, *set.constant, *back, scatter);
    EXPECT_EQ(back->m_FloatValues[0], 9.0f);
    EXPECT_EQ(back->m_FloatValues[1], 0.0f);
}

// One mix or blend and what it must give, as rows.
struct CombineCase
{
    const char* name;
    void (*run)(ValueSet& set);
};

const CombineCase kCombineCases[] = {
    {"mix of ints at 0.49 keeps the base, at 0.5 too, at 0.51 and 0.7 takes the layer",
     [](ValueSet& set) {
         const std::pair<float, int32_t> rows[] = {{0.49f, 1}, {0.5f, 1}, {0.51f, 9}, {0.7f, 9}};
         for (const auto& [weight, expected] : rows)
         {
             ValueArray* defaults = set.Make();
             ValueArray* layer = set.Make();
             ValueArray* result = set.Make();
             defaults->m_IntValues[0] = 1;
             layer->m_IntValues[0] = 9;
             ValueArrayMask* first = set.MakeMask(true);
             ValueArrayMix(*defaults, *layer, *set.MakeMask(true), false, *result, *first, weight);
             EXPECT_EQ(result->m_IntValues[0], expected) << weight;
             EXPECT_EQ(first->m_IntValues[0], 0) << "the first write is done";
         }
     }},
    {"blend of ints with equal weights takes the first input",
     [](ValueSet& set) {
         ValueArray* a = set.Make();
         ValueArray* b = set.Make();
         a->m_IntValues[0] = 3;
         b->m_IntValues[0] = 4;
         const ValueArray* inputs[] = {a, b};
         const float weights[] = {0.5f, 0.5f};
         ValueArray* out = set.Make();
         ValueArrayBlend(nullptr, *out, inputs, weights, 2, *set.MakeMask(true));
         EXPECT_EQ(out->m_IntValues[0], 3);
     }},
    {"blend without defaults at a weight sum of 0.5 shrinks positions toward zero; 1.2 is not renormalised",
     [](ValueSet& set) {
         ValueArray* a = set.Make();
         a->m_PositionValues[0] = {2, 4, 6, 8};
         a->m_FloatValues[0] = 10.0f;
         const ValueArray* inputs[] = {a, a};
         const float half[] = {0.25f, 0.25f};
         ValueArray* out = set.Make();
         ValueArrayBlend(nullptr, *out, inputs, half, 2, *set.MakeMask(true));
         ExpectFloat4(out->m_PositionValues[0], {1, 2, 3, 4}, "half");
         EXPECT_FLOAT_EQ(out->m_FloatValues[0], 5.0f);
         const float more[] = {0.6f, 0.6f};
         ValueArrayBlend(nullptr, *out, inputs, more, 2, *set.MakeMask(true));
         ExpectFloat4(out->m_PositionValues[0], {2.4f, 4.8f, 7.2f, 9.6f}, "over one");
     }},
    {"blend with defaults fills a weight sum below 1 from them",
     [](ValueSet& set) {
         ValueArray* defaults = set.Make();
         ValueArray* a = set.Make();
         defaults->m_PositionValues[1] = {4, 0, 0, 0};
         a->m_PositionValues[1] = {0, 4, 0, 0};
         const ValueArray* inputs[] = {a};
         const float weights[] = {0.25f};
         ValueArray* out = set.Make();
         ValueArrayBlend(defaults, *out, inputs, weights, 1, *set.MakeMask(true));
         ExpectFloat4(out->m_PositionValues[1], {3, 1, 0, 0}, "filled");
         ExpectFloat4(out->m_ScaleValues[0], {1, 1, 1, 1}, "scales too");
     }},
    {"blend of q and -q with equal weights gives q",
     [](ValueSet& set) {
         const float s = std::sqrt(0.5f);
         ValueArray* a = set.Make();
         ValueArray* b = set.Make();
         a->m_QuaternionValues[0] = {0, s, 0, s};
         b->m_QuaternionValues[0] = {0, -s, 0, -s};
         const ValueArray* inputs[] = {a, b};
         const float weights[] = {0.5f, 0.5f};
         ValueArray* out = set.Make();
         ValueArrayBlend(nullptr, *out, inputs, weights, 2, *set.MakeMask(true));
         ExpectFloat4(out->m_QuaternionValues[0], {0, s, 0, s}, "q");
     }},
    {"override at weight 1 writes unnormalised quaternions unchanged",
     [](ValueSet& set) {
         ValueArray* defaults = set.Make();
         ValueArray* layer = set.Make();
         ValueArray* result = set.Make();
         layer->m_QuaternionValues[0] = {0, 2, 0, 2};
         ValueArrayMix(*defaults, *layer, *set.MakeMask(true), false, *result, *set.MakeMask(true), 1.0f);
         ExpectFloat4(result->m_QuaternionValues[0], {0, 2, 0, 2}, "as given");
     }},
    {"additive scale adds its components; positions and floats add weighted",
     [](ValueSet& set) {
         ValueArray* defaults = set.Make();
         ValueArray* layer = set.Make();
         ValueArray* result = set.Make();
         result->m_PositionValues[0] = {1, 1, 1, 0};
         layer->m_PositionValues[0] = {2, 0, 0, 0};
         layer->m_FloatValues[1] = 4.0f;
         result->m_FloatValues[1] = 1.0f;
         ValueArrayMix(*defaults, *layer, *set.MakeMask(true), true, *result, *set.MakeMask(false), 0.5f);
         ExpectFloat4(result->m_ScaleValues[0], {1.5f, 1.5f, 1.5f, 1.5f}, "scale at 0.5");
         ExpectFloat4(result->m_PositionValues[0], {2, 1, 1, 0}, "position");
         EXPECT_FLOAT_EQ(result->m_FloatValues[1], 3.0f);
         ValueArrayMix(*defaults, *layer, *set.MakeMask(true), true, *result, *set.MakeMask(true), 1.0f);
         ExpectFloat4(result->m_ScaleValues[1], {2, 2, 2, 2}, "scale from the defaults at 1");
     }},
    {"override below 1 mixes from the base, floats as w * layer + (1 - w) * base",
     [](ValueSet& set) {
         ValueArray* defaults = set.Make();
         ValueArray* layer = set.Make();
         ValueArray* result = set.Make();
         result->m_FloatValues[0] = 2.0f;
         layer->m_FloatValues[0] = 6.0f;
         result->m_PositionValues[1] = {0, 0, 4, 0};
         ValueArrayMix(*defaults, *layer, *set.MakeMask(true), false, *result, *set.MakeMask(false), 0.25f);
         EXPECT_FLOAT_EQ(result->m_FloatValues[0], 3.0f);
         ExpectFloat4(result->m_PositionValues[1], {0, 0, 3, 0}, "position");
     }},
    {"subtract and add the delta back give the values again",
     [](ValueSet& set) {
         const float s = std::sqrt(0.5f);
         ValueArray* reference = set.Make();
         ValueArray* values = set.Make();
         reference->m_QuaternionValues[0] = {s, 0, 0, s};
         values->m_QuaternionValues[0] = {0, 0, s, s};
         values->m_PositionValues[0] = {5, 5, 5, 5};
         reference->m_PositionValues[0] = {1, 2, 3, 4};
         ValueArray* original = set.Make();
         ValueArrayCopy(*values, *original);
         ValueArraySubtract(*reference, *values, *set.MakeMask(true));
         ExpectFloat4(values->m_PositionValues[0], {4, 3, 2, 1}, "difference");
         ValueArray* rest = set.Make();
         ValueArray* output = set.Make();
         ValueArrayCopy(*reference, *output);
         ValueArrayAddDelta(*original, *reference, *output, *set.MakeMask(true), 1.0f);
         ExpectFloat4(output->m_PositionValues[0], {5, 5, 5, 5}, "position back");
         ExpectFloat4(output->m_QuaternionValues[0], original->m_QuaternionValues[0], "rotation back");
         (void)rest;
     }},
    {"a zero-weight blend of rotations gives the identity, not NaNs",
     [](ValueSet& set) {
         ValueArray* a = set.Make();
         const ValueArray* inputs[] = {a};
         const float weights[] = {0.0f};
         ValueArray* out = set.Make();
         ValueArrayBlend(nullptr, *out, inputs, weights, 1, *set.MakeMask(true));
         ExpectFloat4(out->m_QuaternionValues[0], {0, 0, 0, 1}, "identity");
     }},
};

TEST(ValueArray, BlendsAndMixesFollowTheirRules)
{
    for (const CombineCase& row : kCombineCases)
    {
        SCOPED_TRACE(row.name);
        ValueSet set;
        row.run(set);
    }
}

TEST(ValueArray, ReleasingRecordsWithEmptyPartsPassesNullWhichIsIgnored)
{
    RecordingAllocator allocator;
    ValueArrayConstant* floats = CreateValueArrayConstant(kFloatType, 3, allocator);
    ValueArray* values = CreateValueArray(*floats, allocator);
    ValueArrayMask* mask = CreateValueArrayMask(*floats, allocator);
    EXPECT_EQ(allocator.m_Allocations, 2u + 2u + 2u) << "records and their one non-empty part each";
    DestroyValueArray(values, allocator);
    DestroyValueArrayMask(mask, allocator);
    DestroyValueArrayConstant(floats, allocator);
    EXPECT_EQ(allocator.m_NullDeallocations, 5u + 5u);
    EXPECT_EQ(allocator.m_UnknownDeallocations, 0u);
    EXPECT_TRUE(allocator.m_Live.empty());
    DestroyValueArray(nullptr, allocator);
    DestroyValueArrayConstant(nullptr, allocator);

    ValueArrayConstant* empty = CreateValueArrayConstant(kFloatType, 0, allocator);
    EXPECT_EQ(empty->m_Count, 0u);
    EXPECT_TRUE(empty->m_ValueArray.IsNull());
    DestroyValueArrayConstant(empty, allocator);
}
// Mask parts are combined a block of 16 flags at a time; a part whose length is not a whole
// number of blocks must still answer only for its own flags, and parts of different lengths
// only for the shorter.
TEST(ValueArray, MaskOperationsOnPartsOfAnyLengthTouchOnlyTheirOwnFlags)
{
    memory::ChainedAllocator allocator;
    for (const uint32_t count : {1u, 15u, 16u, 17u, 20u, 33u})
    {
        SCOPED_TRACE(count);
        ValueArrayConstant* floats = CreateValueArrayConstant(kFloatType, count, allocator);
        ValueArrayMask* all = CreateValueArrayMask(*floats, allocator);
        ValueArrayMask* inverted = CreateValueArrayMask(*floats, allocator);
        SetValueArrayMask(*all, true);
        CopyInvertedValueArrayMask(*inverted, *all);
        EXPECT_FALSE(AnyValueArrayMaskFlag(*inverted)) << "what lies past the last flag is not a flag";
        inverted->m_FloatValues[count - 1] = 1;
        EXPECT_TRUE(AnyValueArrayMaskFlag(*inverted));

        // A longer mask combined with this one keeps its flags past this one's length.
        ValueArrayConstant* more = CreateValueArrayConstant(kFloatType, count + 3, allocator);
        ValueArrayMask* longer = CreateValueArrayMask(*more, allocator);
        SetValueArrayMask(*longer, true);
        AndValueArrayMask(*longer, *inverted);
        for (uint32_t i = 0; i < count + 3; ++i)
            EXPECT_EQ(longer->m_FloatValues[i], i + 1 >= count ? 1 : 0) << i;
    }
}

// A blend given a copy writes each blended entry there too, and nothing else.
TEST(ValueArray, ABlendsCopyTakesExactlyTheBlendedEntries)
{
    ValueSet set;
    ValueArray* a = set.Make();
    ValueArray* b = set.Make();
    a->m_PositionValues[0] = {1, 2, 3, 4};
    b->m_PositionValues[0] = {3, 2, 1, 0};
    a->m_FloatValues[1] = 2.0f;
    b->m_IntValues[0] = 9;
    const ValueArray* inputs[] = {a, b};
    const float weights[] = {0.25f, 0.75f};
    ValueArrayMask* mask = set.MakeMask(true);
    mask->m_PositionValues[1] = 0;
    mask->m_QuaternionValues[0] = 0;
    ValueArray* out = set.Make();
    ValueArray* copy = set.Make();
    copy->m_PositionValues[1] = {7, 7, 7, 7};
    copy->m_QuaternionValues[0] = {0, 1, 0, 0};
    ValueArrayBlend(nullptr, *out, inputs, weights, 2, *mask, copy);
    ExpectFloat4(copy->m_PositionValues[0], out->m_PositionValues[0], "blended position");
    ExpectFloat4(copy->m_QuaternionValues[1], out->m_QuaternionValues[1], "blended rotation");
    EXPECT_EQ(copy->m_FloatValues[1], out->m_FloatValues[1]);
    EXPECT_EQ(copy->m_IntValues[0], 9);
    ExpectFloat4(copy->m_PositionValues[1], {7, 7, 7, 7}, "left out by the mask");
    ExpectFloat4(copy->m_QuaternionValues[0], {0, 1, 0, 0}, "left out by the mask");
}
} // namespace valuearraytests
