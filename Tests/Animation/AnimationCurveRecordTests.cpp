#include "Modules/Animation/AnimationCurveRecords.h"
#include "Runtime/Renderers/CompressedAnimationCurve.h"
#include "Tests/Animation/BlobStreams.h"
#include "Tests/Serialize/BlockCutReads.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace animationcurverecordtests
{
template <class T>
AnimationCurveTpl<T> CurveOf(std::initializer_list<KeyframeTpl<T>> keys)
{
    AnimationCurveTpl<T> curve;
    curve.Assign(keys.begin(), keys.end());
    return curve;
}

Quaternionf Turn(float angle)
{
    return Quaternionf(0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2));
}

TEST(AnimationCurveRecords, TransformCurvesTakeCountKeysAndWrapModesBeforeTheirPath)
{
    Vector3Curve position;
    position.curve = CurveOf<Vector3f>({{0.0f, Vector3f(1, 2, 3)}, {0.5f, Vector3f(4, 5, 6)}, {1.0f, Vector3f(7, 8, 9)}});
    position.path = "Hips/Leg";
    const std::vector<uint8_t> bytes = WriteValueBytes(position);
    const size_t curveBytes = 4 + 3 * 40 + 4 + 4;
    ASSERT_EQ(bytes.size(), curveBytes + 4 + 8);
    EXPECT_EQ(ValueAt<uint32_t>(bytes, 0), 3u);
    EXPECT_EQ(ValueAt<float>(bytes, 4 + 40 + 4), 4.0f) << "key 1's value x";
    EXPECT_EQ(ValueAt<int32_t>(bytes, curveBytes - 4), 2) << "post-infinity clamps";
    EXPECT_EQ(ValueAt<uint32_t>(bytes, curveBytes), 8u);

    QuaternionCurve rotation;
    rotation.curve = CurveOf<Quaternionf>({{0.0f, Turn(0)}, {1.0f, Turn(1)}, {2.0f, Turn(2)}});
    rotation.path = "Root";
    const std::vector<uint8_t> rotationBytes = WriteValueBytes(rotation);
    EXPECT_EQ(rotationBytes.size(), 4 + 3 * 52 + 4 + 4 + 4 + 4u) << "\"Root\" needs no padding";
    QuaternionCurve back;
    EXPECT_EQ(ReadValueBytes(back, rotationBytes), rotationBytes.size());
    EXPECT_EQ(back.path, "Root");
    ASSERT_EQ(back.curve.GetKeyCount(), 3);
    EXPECT_EQ(back.curve.GetKey(2).value.y, Turn(2).y);

    // Empty strings are two zero lengths with nothing between them.
    FloatCurve property;
    property.curve = CurveOf<float>({{0.0f, 1.0f}});
    property.classID = 23;
    const std::vector<uint8_t> propertyBytes = WriteValueBytes(property);
    const size_t strings = 4 + 16 + 4 + 4;
    ASSERT_EQ(propertyBytes.size(), strings + 4 + 4 + 4 + 8);
    EXPECT_EQ(ValueAt<uint32_t>(propertyBytes, strings), 0u);
    EXPECT_EQ(ValueAt<uint32_t>(propertyBytes, strings + 4), 0u);
    EXPECT_EQ(ValueAt<int32_t>(propertyBytes, strings + 8), 23);
}

template <class T>
bool SameCurve(const AnimationCurveTpl<T>& a, const AnimationCurveTpl<T>& b)
{
    return a.GetKeyCount() == b.GetKeyCount() &&
           (a.GetKeys().empty() ||
            std::memcmp(a.GetKeys().data(), b.GetKeys().data(), a.GetKeys().size() * sizeof(KeyframeTpl<T>)) == 0) &&
           a.GetPreInfinity() == b.GetPreInfinity() && a.GetPostInfinity() == b.GetPostInfinity() &&
           std::memcmp(&a.GetEvaluationCache(), &b.GetEvaluationCache(), sizeof(a.GetEvaluationCache())) == 0;
}

bool Same(const std::vector<FloatCurve>& a, const std::vector<FloatCurve>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameCurve(a[i].curve, b[i].curve) || a[i].attribute != b[i].attribute || a[i].path != b[i].path ||
            a[i].classID != b[i].classID || a[i].script.GetInstanceID() != b[i].script.GetInstanceID())
            return false;
    return true;
}

bool Same(const std::vector<Vector3Curve>& a, const std::vector<Vector3Curve>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameCurve(a[i].curve, b[i].curve) || a[i].path != b[i].path)
            return false;
    return true;
}

// Reads the list written from `records` through the clip's local cursor and through the reader,
// for every block size, early window end, flag set and starting list; both must agree.
template <class Record>
void ExpectLocalCursorReadsAsTheReader(const std::vector<Record>& records)
{
    std::vector<Record> longer(records);
    longer.insert(longer.end(), records.begin(), records.end());
    const std::vector<Record> starts[] = {{}, {records.back(), records.front()}, longer};
    ConsoleCapture corruptionMessages;
    for (uint32_t flags : {0u, static_cast<uint32_t>(kTransferSwapEndian), static_cast<uint32_t>(kTransferFileReferences)})
    {
        // Written with instance IDs, so that a read converting file references finds ones to convert.
        std::vector<Record> written(records);
        const std::vector<uint8_t> bytes = WriteListBytes(written, flags & ~kTransferFileReferences);
        for (uint64_t blockSize : {uint64_t(8), uint64_t(20), uint64_t(44), uint64_t(64), uint64_t(4096)})
            for (uint64_t window : {uint64_t(bytes.size()), uint64_t(bytes.size() - 1), uint64_t(bytes.size() / 2),
                                    uint64_t(50), uint64_t(5)})
                for (const std::vector<Record>& start : starts)
                {
                    const auto plain = ReadListInBlocks(bytes, blockSize, window, flags, false, start);
                    const auto local = ReadListInBlocks(bytes, blockSize, window, flags, true, start);
                    const std::string where = std::string(Record::GetTypeString()) + " flags " + std::to_string(flags) +
                                              " block " + std::to_string(blockSize) + " window " +
                                              std::to_string(window) + " start " + std::to_string(start.size());
                    EXPECT_TRUE(Same(local.list, plain.list)) << where;
                    EXPECT_EQ(local.position, plain.position) << where;
                    EXPECT_EQ(local.outOfBounds, plain.outOfBounds) << where;
                    if (window == bytes.size() && flags == 0)
                    {
                        EXPECT_TRUE(Same(local.list, records)) << where;
                    }
                }
    }
}

// The clip reads its curve lists with the local cursor, which takes a whole record's keys, wrap
// modes and short names at once: names of 16 bytes (the longest taken so) and 17, empty lists
// and keys, and records cut anywhere by a block or the window read as the reader reads them.
TEST(AnimationCurveRecords, ListsReadWithTheLocalCursorAsWithTheReader)
{
    const char* names[] = {"", "abc", "m_Value", "Root/Child/Grand", "Root/Child/Grand1",
                           "a path long enough to be copied by the library"};
    std::vector<FloatCurve> properties;
    std::vector<Vector3Curve> positions;
    for (int i = 0; i < 6; ++i)
    {
        FloatCurve property;
        std::vector<Keyframe> keys;
        for (int k = 0; k < (i * 2) % 5; ++k)
            keys.push_back(Keyframe(k * 0.5f, float(i - k), 1.0f, -2.0f));
        property.curve.Assign(keys.data(), keys.data() + keys.size());
        property.curve.SetWrapModes(static_cast<CurveWrapMode>(i % 3), static_cast<CurveWrapMode>((i + 2) % 3));
        property.attribute = names[i];
        property.path = names[(i + 2) % 6];
        property.classID = 100 + i;
        property.script.SetInstanceID(i % 2 == 0 ? 0 : -7 * i);
        properties.push_back(property);

        Vector3Curve position;
        std::vector<KeyframeTpl<Vector3f>> positionKeys;
        for (int k = 0; k < i % 4; ++k)
            positionKeys.push_back(KeyframeTpl<Vector3f>(k * 0.25f, Vector3f(float(i), float(k), 1.0f)));
        position.curve.Assign(positionKeys.data(), positionKeys.data() + positionKeys.size());
        position.path = names[(i + 3) % 6];
        positions.push_back(position);
    }
    ExpectLocalCursorReadsAsTheReader(properties);
    ExpectLocalCursorReadsAsTheReader(positions);
}

TEST(AnimationCurveRecords, CompressedTimesAreHundredthsBetweenKeys)
{
    struct Case
    {
        const char* what;
        std::vector<float> times;
        std::vector<uint32_t> items;
        std::vector<float> back;
    };
    const Case cases[] = {
        {"keys at 0, 0.25 and 1", {0.0f, 0.25f, 1.0f}, {0, 25, 75}, {0.0f, 0.25f, 1.0f}},
        {"keys at 0, 0.5 and 1.25", {0.0f, 0.5f, 1.25f}, {0, 50, 75}, {0.0f, 0.5f, 1.25f}},
        {"a first key before 0 comes back shifted", {-0.2f, 0.5f}, {0, 70}, {0.0f, 0.7f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AnimationCurveQuat curve;
        for (size_t i = 0; i < c.times.size(); ++i)
            curve.AddKey(KeyframeTpl<Quaternionf>(c.times[i], Turn(float(i))));
        CompressedAnimationCurve packed;
        CompressQuaternionCurve(packed, curve, "Root");
        std::vector<uint32_t> items(packed.m_Times.m_NumItems);
        ASSERT_TRUE(packed.m_Times.UnpackInts(items.data()));
        EXPECT_EQ(items, c.items);
        AnimationCurveQuat back;
        std::string path;
        ASSERT_TRUE(DecompressQuaternionCurve(packed, back, path));
        ASSERT_EQ(back.GetKeyCount(), static_cast<int>(c.back.size()));
        for (size_t i = 0; i < c.back.size(); ++i)
            EXPECT_NEAR(back.GetKey(int(i)).time, c.back[i], 1e-5f);
    }
}

TEST(AnimationCurveRecords, OneKeyWithItsOwnOutSlopeStoresBothSlopeHalves)
{
    const Quaternionf slope(0.1f, 0.2f, 0.3f, 0.4f);
    AnimationCurveQuat curve = CurveOf<Quaternionf>({{0.0f, Turn(0), slope, slope}, {1.0f, Turn(1), slope, slope}});
    CompressedAnimationCurve packed;
    CompressQuaternionCurve(packed, curve, "");
    EXPECT_EQ(packed.m_Slopes.m_NumItems, 4u * 2);

    curve = CurveOf<Quaternionf>({{0.0f, Turn(0), slope, slope}, {1.0f, Turn(1), slope, Quaternionf(-0.4f, 0, 0, 0)}});
    CompressQuaternionCurve(packed, curve, "");
    EXPECT_EQ(packed.m_Slopes.m_NumItems, 8u * 2);
    AnimationCurveQuat back;
    std::string path;
    ASSERT_TRUE(DecompressQuaternionCurve(packed, back, path));
    EXPECT_NEAR(back.GetKey(1).outSlope.x, -0.4f, 0.8f / 63);
    EXPECT_NEAR(back.GetKey(1).inSlope.x, 0.1f, 0.8f / 63);
}

TEST(AnimationCurveRecords, MoreValuesThanTimesGiveTheKeysBothDescribe)
{
    AnimationCurveQuat curve = CurveOf<Quaternionf>({{0.0f, Turn(0)}, {0.5f, Turn(1)}, {1.0f, Turn(2)}});
    CompressedAnimationCurve packed;
    CompressQuaternionCurve(packed, curve, "");
    AnimationCurveQuat shorter = CurveOf<Quaternionf>({{0.0f, Turn(0)}, {0.5f, Turn(1)}});
    CompressedAnimationCurve fewerTimes;
    CompressQuaternionCurve(fewerTimes, shorter, "");
    packed.m_Times = fewerTimes.m_Times; // 2 times, 3 values, slopes for 3
    AnimationCurveQuat back;
    std::string path;
    ASSERT_TRUE(DecompressQuaternionCurve(packed, back, path));
    ASSERT_EQ(back.GetKeyCount(), 2);
    EXPECT_NEAR(back.GetKey(1).value.y, Turn(1).y, 0.01f);
}
} // namespace animationcurverecordtests
