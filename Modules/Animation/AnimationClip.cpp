#include "Modules/Animation/AnimationClip.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"
#include "Runtime/Serialize/LocalCursorReadTransfer.h"

#include <algorithm>
#include <limits>

namespace
{
AnimationClip::ClipChangedHandler g_ClipChangedHandler = nullptr;

// The cached range (+kNoRange, -kNoRange) means "not computed".
constexpr float kNoRange = std::numeric_limits<float>::infinity();
// Keys before this time are taken as negative when a clip is compressed.
constexpr float kNegativeTimeLimit = -0.00001f;
constexpr uint32_t kMetaHidden = 0x1;
// A constant in memory against its stream form: offset pointers and record padding take room the
// stream does not have, never more than this factor.
constexpr uint64_t kMaxConstantGrowth = 2;
constexpr uint32_t kMetaNotEditable = 0x10;

void Widen(float& start, float& stop, float first, float last)
{
    start = std::min(start, first);
    stop = std::max(stop, last);
}

template <class Curves>
void WidenByCurves(float& start, float& stop, const Curves& curves)
{
    for (const auto& record : curves)
    {
        float first, last;
        record.curve.GetRange(first, last);
        Widen(start, stop, first, last);
    }
}
} // namespace

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode) : Motion(label, mode)
{
}

AnimationClip::~AnimationClip()
{
    if (g_ClipChangedHandler != nullptr)
        g_ClipChangedHandler(nullptr, m_StateList);
    ClearCompiledData();
    NotifyUsers();
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    m_Events.clear();
    m_StateList.Clear();
    m_Allocator.Reset();
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(AnimationClip)

void AnimationClip::RegisterClassCallbacks()
{
    ClassRegistration<AnimationClip>::RegisterClassCallbacks(&AnimationClip::InitializeClass);
}

void AnimationClip::InitializeClass()
{
    // "m_UseCompression" is read as m_Compressed, "m_MuscleClipInfo" as m_AnimationClipSettings.
    RegisterRenamedFieldsOfClass(kClassName);
}

void AnimationClip::SetClipChangedHandler(ClipChangedHandler handler)
{
    g_ClipChangedHandler = handler;
}

AnimationClip::ClipChangedHandler AnimationClip::GetClipChangedHandler()
{
    return g_ClipChangedHandler;
}

void AnimationClip::Awaken(AwakeMode)
{
    NotifyUsers();
    m_CachedRangeStart = kNoRange;
    m_CachedRangeStop = -kNoRange;
    if (g_ClipChangedHandler != nullptr)
        g_ClipChangedHandler(this, m_StateList);
}

void AnimationClip::CheckConsistency()
{
    if (m_AnimationType == kLegacy || m_AnimationType == kGeneric || m_AnimationType == kHumanoid)
        return;
    ClearCompiledData();
    m_AnimationType = kLegacy;
}

void AnimationClip::ClearCompiledData()
{
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_Allocator.Reset();
    m_ClipBindingConstant.Clear();
}

kinetra::ClipMuscleConstant* AnimationClip::GetMuscleClipConstant() const
{
    return m_MuscleClip != nullptr && m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
}

std::pair<float, float> AnimationClip::GetRange()
{
    if (!(m_CachedRangeStart == kNoRange && m_CachedRangeStop == -kNoRange))
        return {m_CachedRangeStart, m_CachedRangeStop};
    float start = kNoRange;
    float stop = -kNoRange;
    WidenByCurves(start, stop, m_RotationCurves);
    WidenByCurves(start, stop, m_PositionCurves);
    WidenByCurves(start, stop, m_ScaleCurves);
    WidenByCurves(start, stop, m_FloatCurves);
    // An object-reference key holds its value for one sample after it.
    for (const PPtrCurve& record : m_PPtrCurves)
        if (!record.curve.empty())
            Widen(start, stop, record.curve.front().time, record.curve.back().time + 1.0f / m_SampleRate);
    if (!m_Events.empty())
        Widen(start, stop, m_Events.front().time, m_Events.back().time);
    if (start == kNoRange && stop == -kNoRange)
    {
        start = 0.0f;
        stop = 1.0f;
    }
    m_CachedRangeStart = start;
    m_CachedRangeStop = stop;
    return {start, stop};
}

void AnimationClip::CompressRotationCurves(std::vector<CompressedAnimationCurve>& compressed)
{
    compressed.resize(m_RotationCurves.size());
    bool warned = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        const QuaternionCurve& record = m_RotationCurves[i];
        if (!warned && record.curve.GetKeyCount() > 0 && record.curve.GetKey(0).time < kNegativeTimeLimit)
        {
            const std::string message = FormatString(
                "Animation Clip %s contains negative time keys. This may cause your animation to look wrong, as "
                "negative time keys are not supported in compressed animation clips!",
                GetName().c_str());
            ReportLogMessage(message.c_str(), 0, "", 0, kLogModeLog, GetInstanceID());
            warned = true;
        }
        CompressQuaternionCurve(compressed[i], record.curve, record.path);
    }
}

void AnimationClip::DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed)
{
    m_RotationCurves.resize(compressed.size());
    for (size_t i = 0; i < compressed.size(); ++i)
        DecompressQuaternionCurve(compressed[i], m_RotationCurves[i].curve, m_RotationCurves[i].path);
}

template <class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapping)
    {
        // Neither list holds a reference.
        transfer.PushMetaFlags(kMetaHidden);
        transfer.PopMetaFlags();
        transfer.PushMetaFlags(kMetaHidden);
        transfer.PopMetaFlags();
    }
    else if constexpr (TransferFunction::kIsReading)
    {
        std::vector<CompressedAnimationCurve> compressed;
        if (m_Compressed)
        {
            QuaternionCurves dropped;
            transfer.Transfer(dropped, "m_RotationCurves", kMetaHidden);
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaHidden);
            DecompressRotationCurves(compressed);
        }
        else
        {
            transfer.Transfer(m_RotationCurves, "m_RotationCurves", kMetaHidden);
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaHidden);
        }
    }
    else
    {
        // Only one of the two lists carries data; the type tree describes empty ones.
        QuaternionCurves empty;
        std::vector<CompressedAnimationCurve> compressed;
        const bool writesCompressed = TransferFunction::kIsWriting && m_Compressed;
        if (writesCompressed)
            CompressRotationCurves(compressed);
        QuaternionCurves& rotations = TransferFunction::kIsWriting && !m_Compressed ? m_RotationCurves : empty;
        transfer.Transfer(rotations, "m_RotationCurves", kMetaHidden);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaHidden);
    }
}

template <class TransferFunction>
void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    // A constant read into a new clip lands in one block of the size stored with it. The size
    // comes from the file: a constant never takes much more memory than the stream bytes it is
    // read from, so a size far beyond what is left to read reserves only that much.
    if (m_MuscleClip == nullptr)
    {
        uint64_t reserve = m_MuscleClipSize;
        if constexpr (TransferFunction::kIsReading)
            reserve = std::min<uint64_t>(reserve, kMaxConstantGrowth * transfer.GetCache().GetBytesLeft() +
                                                      kinetra::memory::ChainedAllocator::kDefaultBlockSize);
        m_Allocator.Reserve(static_cast<size_t>(reserve));
    }
    if constexpr (TransferFunction::kIsReading || TransferFunction::kIsWriting)
    {
        if (m_MuscleClip == nullptr)
            m_MuscleClip = kinetra::CreateClipMuscleConstant(m_Allocator);
        if (m_MuscleClip != nullptr)
        {
            kinetra::TransferClipMuscleConstant(transfer, *m_MuscleClip, m_Allocator, "m_MuscleClip");
            return;
        }
    }
    if constexpr (TransferFunction::kIsRemapping)
        return; // nothing inside the constant is a reference
    else
    {
        kinetra::ClipMuscleConstant standIn;
        kinetra::TransferClipMuscleConstant(transfer, standIn, m_Allocator, "m_MuscleClip");
    }
}

template <class TransferFunction>
void AnimationClip::TransferCurveLists(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        LocalCursorReadTransfer local(transfer);
        TransferCurveListFields(local);
    }
    else
        TransferCurveListFields(transfer);
}

template <class TransferFunction>
void AnimationClip::TransferCurveListFields(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapping)
    {
        transfer.PushMetaFlags(kMetaHidden);
        transfer.PopMetaFlags();
        transfer.PushMetaFlags(kMetaHidden);
        transfer.PopMetaFlags();
    }
    else
    {
        transfer.Transfer(m_PositionCurves, "m_PositionCurves", kMetaHidden);
        transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kMetaHidden);
    }
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kMetaHidden);
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kMetaHidden);
}

template <class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_AnimationType, "m_AnimationType");
    transfer.Transfer(m_Compressed, "m_Compressed", kMetaNotEditable);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kMetaNotEditable);
    transfer.Align();
    TransferRotationCurves(transfer);
    TransferCurveLists(transfer);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");
    transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
    TransferMuscleClip(transfer);
    transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    transfer.Transfer(m_Events, "m_Events", kMetaHidden);
}

// Programs that run a clip's transfer directly (copies, fuzz drivers) link these.
template void AnimationClip::Transfer(BinaryReadTransfer&);
template void AnimationClip::Transfer(BinaryWriteTransfer&);
template void AnimationClip::Transfer(PPtrRemapper&);
template void AnimationClip::Transfer(TypeTreeBuilder&);
