#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Tests/Serialize/BlockCutReads.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A record of every field kind the local cursor reads itself: plain elements copied at once,
// strings short and long (also with their alignment in one step), values, a bool, a reference,
// a nested list and a curve (keys and wrap modes in one step).
struct CursorRecord
{
    std::vector<Keyframe> keys;
    std::string name;
    AnimationCurve curve;
    std::string path;
    int32_t number = 0;
    bool flag = false;
    PPtr<Object> reference;
    std::vector<std::string> words;

    static const char* GetTypeString() { return "CursorRecord"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(keys, "keys");
        transfer.Transfer(name, "name");
        transfer.Align();
        transfer.Transfer(curve, "curve");
        TransferAlignedString(transfer, path, "path");
        transfer.Transfer(number, "number");
        transfer.Transfer(flag, "flag");
        transfer.Align();
        transfer.Transfer(reference, "reference");
        transfer.Transfer(words, "words");
    }

    bool operator==(const CursorRecord& other) const
    {
        return keys.size() == other.keys.size() &&
               (keys.empty() || std::memcmp(keys.data(), other.keys.data(), keys.size() * sizeof(Keyframe)) == 0) &&
               name == other.name && curve.GetKeys().size() == other.curve.GetKeys().size() &&
               (curve.GetKeys().empty() || std::memcmp(curve.GetKeys().data(), other.curve.GetKeys().data(),
                                                       curve.GetKeys().size() * sizeof(Keyframe)) == 0) &&
               curve.GetPreInfinity() == other.curve.GetPreInfinity() &&
               curve.GetPostInfinity() == other.curve.GetPostInfinity() && path == other.path && number == other.number && flag == other.flag &&
               reference.GetInstanceID() == other.reference.GetInstanceID() && words == other.words;
    }
};

std::vector<CursorRecord> Records()
{
    std::vector<CursorRecord> records;
    const char* names[] = {"", "abc", "m_Value", "Root/Child/Grand", "Root/Child/Grand1",
                           "a path long enough to be copied by the library, not by words"};
    for (int i = 0; i < 6; ++i)
    {
        CursorRecord record;
        for (int k = 0; k < i * 3; ++k)
            record.keys.push_back(Keyframe(k * 0.5f, float(i + k), 1.0f, -1.0f));
        record.name = names[i];
        std::vector<Keyframe> curveKeys;
        for (int k = 0; k < (5 - i) * 2; ++k)
            curveKeys.push_back(Keyframe(k * 0.25f, float(k - i), 0.5f, 2.0f));
        record.curve.Assign(curveKeys.data(), curveKeys.data() + curveKeys.size());
        record.curve.SetWrapModes(static_cast<CurveWrapMode>(i % 3), static_cast<CurveWrapMode>((i + 1) % 3));
        record.path = names[(i + 3) % 6];
        record.number = -7 * i;
        record.flag = i % 2 == 1;
        record.reference.SetInstanceID(100 + i);
        for (int w = 0; w < i % 3; ++w)
            record.words.push_back(std::string(size_t(w * 9), char('a' + w)));
        records.push_back(record);
    }
    return records;
}

} // namespace

// The local cursor reads exactly what the reader itself reads, wherever the blocks and the
// window end, in either byte order, and over lists that already hold other records.
TEST(LocalCursorReadTransfer, ReadsWhatTheReaderReadsWhereverBlocksAndWindowEnd)
{
    std::vector<CursorRecord> records = Records();
    std::vector<CursorRecord> longer = Records();
    longer.insert(longer.end(), records.begin(), records.end());
    const std::vector<CursorRecord> starts[] = {{}, {records[5], records[1]}, longer};
    ConsoleCapture corruptionMessages;
    for (uint32_t flags : {0u, static_cast<uint32_t>(kTransferSwapEndian)})
    {
        const std::vector<uint8_t> bytes = WriteListBytes(records, flags);
        for (uint64_t blockSize : {uint64_t(8), uint64_t(12), uint64_t(20), uint64_t(64), uint64_t(4096)})
            for (uint64_t window : {uint64_t(bytes.size()), uint64_t(bytes.size() - 1), uint64_t(bytes.size() / 2),
                                    uint64_t(30), uint64_t(3)})
                for (const std::vector<CursorRecord>& start : starts)
                {
                    const auto plain = ReadListInBlocks(bytes, blockSize, window, flags, false, start);
                    const auto local = ReadListInBlocks(bytes, blockSize, window, flags, true, start);
                    const std::string where = "flags " + std::to_string(flags) + " block " + std::to_string(blockSize) +
                                              " window " + std::to_string(window) + " start " +
                                              std::to_string(start.size());
                    EXPECT_TRUE(local.list == plain.list) << where;
                    EXPECT_EQ(local.position, plain.position) << where;
                    EXPECT_EQ(local.outOfBounds, plain.outOfBounds) << where;
                    if (window == bytes.size())
                    {
                        EXPECT_TRUE(local.list == records) << where;
                    }
                }
    }
}
