#pragma once
// The compiled form of an animation clip that the animator samples: a relocatable blob of plain
// records joined by offset pointers, built in the clip's chained allocator.

#include "Modules/Animation/Kinetra/BlobTransfer.h"
#include "Modules/Animation/Kinetra/LocalCursorBlobReader.h"
#include "Modules/Animation/Kinetra/HumanPose.h"
#include "Modules/Animation/Kinetra/StaticArray.h"
#include "Modules/Animation/Kinetra/ValueArrayConstant.h"
#include "Modules/Animation/Kinetra/Xform.h"

#include <cstdint>

namespace kinetra
{
struct ValueDelta
{
    float m_Start = 0.0f;
    float m_Stop = 0.0f;

    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "ValueDelta"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Stop, "m_Stop");
    }
};

// Streamed keys as 32-bit words, laid out as the animator's clip sampling reads them.
struct StreamedClip
{
    static constexpr bool kIsBlobRecord = true;
    uint32_t dataSize = 0;
    OffsetPtr<uint32_t> data;
    uint32_t curveCount = 0;

    static const char* GetTypeString() { return "StreamedClip"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.TransferArray(data, dataSize, "data");
        transfer.Transfer(curveCount, "curveCount");
    }
};

struct DenseClip
{
    static constexpr bool kIsBlobRecord = true;
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    uint32_t m_SampleArraySize = 0;
    OffsetPtr<float> m_SampleArray;

    static const char* GetTypeString() { return "DenseClip"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.Transfer(m_FrameCount, "m_FrameCount");
        transfer.Transfer(m_CurveCount, "m_CurveCount");
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        transfer.Transfer(m_BeginTime, "m_BeginTime");
        transfer.TransferArray(m_SampleArray, m_SampleArraySize, "m_SampleArray");
    }
};

struct ConstantClip
{
    static constexpr bool kIsBlobRecord = true;
    uint32_t dataSize = 0;
    OffsetPtr<float> data;

    static const char* GetTypeString() { return "ConstantClip"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.TransferArray(data, dataSize, "data");
    }
};

struct Clip
{
    static constexpr bool kIsBlobRecord = true;
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;

    static const char* GetTypeString() { return "Clip"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.Transfer(m_StreamedClip, "m_StreamedClip");
        transfer.Transfer(m_DenseClip, "m_DenseClip");
        transfer.Transfer(m_ConstantClip, "m_ConstantClip");
        transfer.Transfer(m_Binding, "m_Binding");
    }
};

constexpr int kMuscleClipIndexCount = 134;
constexpr size_t kClipMuscleConstantAlignment = 16;

struct alignas(16) ClipMuscleConstant
{
    static constexpr bool kIsBlobRecord = true;
    static constexpr int32_t kVersion = 2;

    ClipMuscleConstant()
    {
        for (int32_t& index : m_IndexArray)
            index = -1;
    }

    HumanPose m_DeltaPose;
    xform m_StartX;
    xform m_LeftFootStartX;
    xform m_RightFootStartX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    StaticArray<int32_t, kMuscleClipIndexCount> m_IndexArray;
    uint32_t m_ValueArrayDeltaCount = 0;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;

    static const char* GetTypeString() { return "ClipMuscleConstant"; }
    template <class TransferFunction>
    void Transfer(BlobTransfer<TransferFunction>& transfer)
    {
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_DeltaPose, "m_DeltaPose");
        transfer.Transfer(m_StartX, "m_StartX");
        transfer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
        transfer.Transfer(m_RightFootStartX, "m_RightFootStartX");
        transfer.Transfer(m_MotionStartX, "m_MotionStartX");
        transfer.Transfer(m_MotionStopX, "m_MotionStopX");
        transfer.Transfer(m_AverageSpeed, "m_AverageSpeed");
        transfer.Transfer(m_Clip, "m_Clip");
        transfer.Transfer(m_StartTime, "m_StartTime");
        transfer.Transfer(m_StopTime, "m_StopTime");
        transfer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
        transfer.Transfer(m_Level, "m_Level");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
        transfer.Transfer(m_IndexArray, "m_IndexArray");
        transfer.TransferArray(m_ValueArrayDelta, m_ValueArrayDeltaCount, "m_ValueArrayDelta");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Transfer(m_LoopTime, "m_LoopTime");
        transfer.Transfer(m_LoopBlend, "m_LoopBlend");
        transfer.Transfer(m_LoopBlendOrientation, "m_LoopBlendOrientation");
        transfer.Transfer(m_LoopBlendPositionY, "m_LoopBlendPositionY");
        transfer.Transfer(m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
        transfer.Transfer(m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
        transfer.Transfer(m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
        transfer.Transfer(m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
        transfer.Transfer(m_HeightFromFeet, "m_HeightFromFeet");
        transfer.Align();
    }
};

// A default constant in the allocator (16-byte aligned), or null when it gives nothing.
ClipMuscleConstant* CreateClipMuscleConstant(memory::Allocator& allocator);

// The constant's transfer with its pieces allocated from (or, when missing, defaulted in) the
// allocator; writing fills missing parts with defaults.
template <class TransferFunction>
void TransferClipMuscleConstant(TransferFunction& transfer, ClipMuscleConstant& constant, memory::Allocator& allocator,
                                const char* name)
{
    BlobTransfer<TransferFunction> blob(transfer, allocator);
    blob.Transfer(constant, name);
}

// The clip's read: its chained allocator lets the whole constant be read with the cursor and the
// allocator's room in registers.
inline void TransferClipMuscleConstant(BinaryReadTransfer& transfer, ClipMuscleConstant& constant,
                                       memory::ChainedAllocator& allocator, const char* name)
{
    ReadBlobRecord(transfer, constant, allocator, name);
}
} // namespace kinetra
