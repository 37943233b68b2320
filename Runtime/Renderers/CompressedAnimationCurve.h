#pragma once
// The packed form of one rotation curve of an animation clip: key times on a 0.01 grid as
// differences, values as 32-bit quaternions, slopes at 6 bits.

#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Renderers/PackedBitVector.h"

#include <cstdint>
#include <string>

struct CompressedAnimationCurve
{
    std::string m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    int32_t m_PreInfinity = 0;
    int32_t m_PostInfinity = 0;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Path, "m_Path");
        transfer.Align();
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Slopes, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }
};

// Times before 0 come back shifted by the earliest of them (the clip warns about such keys).
// Out-slopes are stored only where some key's differs from its in-slope.
void CompressQuaternionCurve(CompressedAnimationCurve& compressed, const AnimationCurveQuat& curve,
                             const std::string& path);
// As many keys as both the times and the values describe; false, with an empty curve, when a
// packed vector's bytes do not hold its items.
bool DecompressQuaternionCurve(const CompressedAnimationCurve& compressed, AnimationCurveQuat& curve,
                               std::string& path);
