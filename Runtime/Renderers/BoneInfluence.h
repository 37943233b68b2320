#pragma once

#include <cstdint>

// Up to four bones that move one vertex, with their weights.
struct BoneInfluence
{
    float weight[4] = {};
    int32_t boneIndex[4] = {};

    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "BoneInfluence"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(weight[0], "weight[0]");
        transfer.Transfer(weight[1], "weight[1]");
        transfer.Transfer(weight[2], "weight[2]");
        transfer.Transfer(weight[3], "weight[3]");
        transfer.Transfer(boneIndex[0], "boneIndex[0]");
        transfer.Transfer(boneIndex[1], "boneIndex[1]");
        transfer.Transfer(boneIndex[2], "boneIndex[2]");
        transfer.Transfer(boneIndex[3], "boneIndex[3]");
    }
};
static_assert(sizeof(BoneInfluence) == 32);

// The two strongest influences, their weights scaled to sum to 1.
struct BoneInfluence2
{
    float weight[2] = {};
    int32_t boneIndex[2] = {};
};
