#include "Modules/Animation/AnimationClip.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"
#include "Runtime/Serialize/PPtrRemapper.h"
#include "Tests/Animation/BlobStreams.h"
#include "Tests/Animation/MotionListener.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Player/TypeTreeDescription.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace animationcliptests
{
Quaternionf Turn(float angle)
{
    return Quaternionf(0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2));
}

class AnimationClipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MotionListener::Reset();
        m_ClipChangedHandler = AnimationClip::GetClipChangedHandler();
    }
    void TearDown() override
    {
        MotionListener::Reset();
        // The legacy states' handler, installed by the Animation class's start.
        AnimationClip::SetClipChangedHandler(m_ClipChangedHandler);
        for (Object* object : made)
            DeleteObject(object);
    }

    AnimationClip& NewClip(const char* name = "Walk")
    {
        auto* clip = static_cast<AnimationClip*>(
            ClassRegistry::CreateObject(AnimationClip::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        made.push_back(clip);
        clip->SetName(name);
        return *clip;
    }
    Object* NewListener()
    {
        made.push_back(MotionListener::Make());
        return made.back();
    }

    // A clip with a curve of every kind, two events and a binding.
    AnimationClip& NewRichClip(bool compressed)
    {
        AnimationClip& clip = NewClip();
        clip.SetCompressed(compressed);
        QuaternionCurve rotation;
        rotation.path = "Hips";
        const KeyframeTpl<Quaternionf> turns[] = {{0.0f, Turn(0)}, {0.25f, Turn(1)}, {1.0f, Turn(2)}};
        rotation.curve.Assign(std::begin(turns), std::end(turns));
        clip.GetRotationCurves().push_back(rotation);
        rotation.path = "Hips/Spine";
        clip.GetRotationCurves().push_back(rotation);
        Vector3Curve position;
        position.path = "Hips";
        const KeyframeTpl<Vector3f> moves[] = {{0.0f, Vector3f(0, 1, 0)}, {2.0f, Vector3f(3, 1, 0)}};
        position.curve.Assign(std::begin(moves), std::end(moves));
        clip.GetPositionCurves().push_back(position);
        FloatCurve weight;
        weight.attribute = "m_Weight";
        weight.classID = 23;
        weight.curve.AddKey(Keyframe(0.5f, 1.0f));
        clip.GetFloatCurves().push_back(weight);
        PPtrCurve sprite;
        sprite.curve = {{0.0f, PPtr<Object>(4)}, {1.0f, PPtr<Object>(6)}};
        clip.GetPPtrCurves().push_back(sprite);
        AnimationEvent step;
        step.time = 0.5f;
        step.functionName = "Step";
        step.intParameter = 3;
        clip.GetEvents().push_back(step);
        clip.GetBindingConstant().genericBindings.push_back(GenericBinding{7, 9, PPtr<Object>(), 4, 0, 0});
        clip.SetSampleRate(30.0f);
        clip.SetWrapMode(2);
        clip.SetBounds(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
        return clip;
    }

    std::vector<Object*> made;
    AnimationClip::ClipChangedHandler m_ClipChangedHandler = nullptr;
};

TEST_F(AnimationClipTest, UncompressedAndCompressedClipsRoundTrip)
{
    for (const bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed ? "compressed" : "uncompressed");
        AnimationClip& source = NewRichClip(compressed);
        const std::vector<uint8_t> bytes = WriteObjectBytes(source);
        AnimationClip& back = NewClip("");
        EXPECT_EQ(ReadObjectBytes(back, bytes), bytes.size());
        EXPECT_EQ(back.GetName(), "Walk");
        EXPECT_EQ(back.IsCompressed(), compressed);
        ASSERT_EQ(back.GetRotationCurves().size(), 2u);
        EXPECT_EQ(back.GetRotationCurves()[1].path, "Hips/Spine");
        const AnimationCurveQuat& turns = back.GetRotationCurves()[0].curve;
        ASSERT_EQ(turns.GetKeyCount(), 3);
        for (int i = 0; i < 3; ++i)
        {
            const KeyframeTpl<Quaternionf>& was = source.GetRotationCurves()[0].curve.GetKey(i);
            EXPECT_NEAR(turns.GetKey(i).time, was.time, compressed ? 0.01f : 0.0f);
            EXPECT_NEAR(turns.GetKey(i).value.y, was.value.y, compressed ? 0.01f : 0.0f);
        }
        ASSERT_EQ(back.GetPositionCurves().size(), 1u);
        EXPECT_EQ(back.GetPositionCurves()[0].curve.GetKey(1).value.x, 3.0f);
        EXPECT_EQ(back.GetFloatCurves()[0].attribute, "m_Weight");
        EXPECT_EQ(back.GetFloatCurves()[0].classID, 23);
        ASSERT_EQ(back.GetPPtrCurves()[0].curve.size(), 2u);
        EXPECT_EQ(back.GetPPtrCurves()[0].curve[1].value.GetInstanceID(), 6);
        ASSERT_EQ(back.GetEvents().size(), 1u);
        EXPECT_EQ(back.GetEvents()[0].functionName, "Step");
        EXPECT_EQ(back.GetEvents()[0].intParameter, 3);
        ASSERT_EQ(back.GetBindingConstant().genericBindings.size(), 1u);
        EXPECT_EQ(back.GetBindingConstant().genericBindings[0].attribute, 9u);
        EXPECT_EQ(back.GetSampleRate(), 30.0f);
        EXPECT_EQ(back.GetWrapMode(), 2);
        EXPECT_EQ(back.GetBounds().m_Extent.z, 6.0f);
        // The clip is written again to the same bytes.
        EXPECT_EQ(WriteObjectBytes(back), bytes);
    }
}

TEST_F(AnimationClipTest, OnlyOneRotationListCarriesDataAndTheOtherIsReadAndDropped)
{
    AnimationClip& plain = NewRichClip(false);
    AnimationClip& packed = NewRichClip(true);
    const std::vector<uint8_t> plainBytes = WriteObjectBytes(plain);
    const std::vector<uint8_t> packedBytes = WriteObjectBytes(packed);
    // Name "Walk" (8 bytes), type, two bools and padding, then the two list counts.
    constexpr size_t kRotationCount = 16;
    EXPECT_EQ(ValueAt<uint32_t>(plainBytes, kRotationCount), 2u);
    EXPECT_EQ(ValueAt<uint32_t>(packedBytes, kRotationCount), 0u);
    EXPECT_EQ(ValueAt<uint32_t>(packedBytes, kRotationCount + 4), 2u);

    // The flag decides which list a reader keeps: with it cleared, the compressed list goes.
    std::vector<uint8_t> flagCleared = packedBytes;
    flagCleared[12] = 0;
    AnimationClip& back = NewClip();
    back.GetRotationCurves().resize(5);
    EXPECT_EQ(ReadObjectBytes(back, flagCleared), flagCleared.size());
    EXPECT_TRUE(back.GetRotationCurves().empty());
    EXPECT_EQ(back.GetPositionCurves().size(), 1u) << "the rest of the stream reads in step";
}

TEST_F(AnimationClipTest, NegativeKeyTimesWarnOncePerCompressedWrite)
{
    AnimationClip& clip = NewClip("Early");
    clip.SetCompressed(true);
    for (const char* path : {"A", "B"})
    {
        QuaternionCurve curve;
        curve.path = path;
        curve.curve.AddKey(KeyframeTpl<Quaternionf>(-0.2f, Turn(0)));
        curve.curve.AddKey(KeyframeTpl<Quaternionf>(0.5f, Turn(1)));
        clip.GetRotationCurves().push_back(curve);
    }
    ConsoleCapture console;
    const std::vector<uint8_t> bytes = WriteObjectBytes(clip);
    const std::string warning = "Animation Clip Early contains negative time keys. This may cause your animation to "
                                "look wrong, as negative time keys are not supported in compressed animation clips!";
    const std::string text = console.Text();
    ASSERT_NE(text.find(warning), std::string::npos) << text;
    EXPECT_EQ(text.find(warning, text.find(warning) + 1), std::string::npos) << "once";
    AnimationClip& back = NewClip();
    ReadObjectBytes(back, bytes);
    ASSERT_EQ(back.GetRotationCurves().size(), 2u);
    EXPECT_FLOAT_EQ(back.GetRotationCurves()[1].curve.GetKey(0).time, 0.0f);
    EXPECT_NEAR(back.GetRotationCurves()[1].curve.GetKey(1).time, 0.7f, 1e-5f);
}

TEST_F(AnimationClipTest, AClipWithoutAConstantWritesAndReadsTheDefaultOne)
{
    AnimationClip& clip = NewClip();
    EXPECT_EQ(clip.GetHeldMuscleClip(), nullptr);
    const std::vector<uint8_t> bytes = WriteObjectBytes(clip);
    ASSERT_NE(clip.GetHeldMuscleClip(), nullptr) << "writing leaves the default constant in the clip";
    AnimationClip& back = NewClip();
    EXPECT_EQ(ReadObjectBytes(back, bytes), bytes.size());
    const kinetra::ClipMuscleConstant* constant = back.GetHeldMuscleClip();
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->m_StopTime, 1.0f);
    EXPECT_EQ(constant->m_IndexArray[133], -1);
    EXPECT_TRUE(constant->m_KeepOriginalPositionY);
    EXPECT_EQ(constant->m_DeltaPose.m_RootX.q.w, 1.0f);
    EXPECT_EQ(back.GetMuscleClipConstant(), nullptr) << "offered only with a size";
}

TEST_F(AnimationClipTest, AStoredConstantSizeKeepsTheReadConstantInOneBlock)
{
    AnimationClip& source = NewClip();
    WriteObjectBytes(source); // gives the clip its default constant
    kinetra::ClipMuscleConstant& constant = *source.GetHeldMuscleClip();
    auto* deltas = static_cast<kinetra::ValueDelta*>(source.GetAllocator().Allocate(2 * sizeof(kinetra::ValueDelta), 4));
    deltas[0] = {1, 2};
    deltas[1] = {3, 4};
    constant.m_ValueArrayDelta.Set(deltas);
    constant.m_ValueArrayDeltaCount = 2;
    AnimationClip& measure = NewClip();
    ReadObjectBytes(measure, WriteObjectBytes(source));
    source.SetMuscleClipSize(static_cast<uint32_t>(measure.GetAllocator().GetCurrentUsedSize() + 3));

    AnimationClip& back = NewClip();
    ReadObjectBytes(back, WriteObjectBytes(source));
    EXPECT_EQ(back.GetAllocator().GetBlockCount(), 1u);
    EXPECT_EQ(back.GetAllocator().GetCurrentRoomSize(), source.GetMuscleClipSize());
    ASSERT_NE(back.GetMuscleClipConstant(), nullptr);
    EXPECT_EQ(back.GetMuscleClipConstant()->m_ValueArrayDelta[1].m_Stop, 4.0f);
}

TEST_F(AnimationClipTest, AStoredConstantSizeFarBeyondTheStreamReservesNoMoreThanTheStreamCanFill)
{
    AnimationClip& source = NewClip();
    source.SetMuscleClipSize(0xFFFFFFF0u);
    const std::vector<uint8_t> bytes = WriteObjectBytes(source);
    AnimationClip& back = NewClip();
    EXPECT_EQ(ReadObjectBytes(back, bytes), bytes.size());
    EXPECT_EQ(back.GetMuscleClipSize(), 0xFFFFFFF0u);
    EXPECT_EQ(back.GetAllocator().GetBlockCount(), 1u);
    EXPECT_LE(back.GetAllocator().GetCurrentRoomSize(), 2 * bytes.size() + 4096);
    ASSERT_NE(back.GetMuscleClipConstant(), nullptr);
    EXPECT_EQ(back.GetMuscleClipConstant()->m_StopTime, 1.0f);
}

TEST_F(AnimationClipTest, TheTypeTreeIsTheSameWhateverTheClipHolds)
{
    AnimationClip& empty = NewClip();
    AnimationClip& rich = NewRichClip(true);
    const std::vector<std::string> lines = DescribeTypeTreeChildren(empty);
    EXPECT_EQ(lines, DescribeTypeTreeChildren(rich));
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "Base AnimationClip -1 0x0 v4");
    EXPECT_EQ(lines[2], "m_AnimationType int 4 0x0 v1");
    EXPECT_EQ(lines[3], "m_Compressed bool 1 0x10 v1");
    EXPECT_EQ(lines[4], "m_UseHighQualityCurve bool 1 0x10 v1 align");
    EXPECT_EQ(lines[5], "m_RotationCurves vector -1 0x1 v1");
    EXPECT_EQ(lines[6], "m_CompressedRotationCurves vector -1 0x1 v1");
    EXPECT_EQ(lines[9], "m_FloatCurves vector -1 0x1 v1");
    EXPECT_EQ(lines[11], "m_SampleRate float 4 0x0 v1");
    EXPECT_EQ(lines[13], "m_Bounds AABB 24 0x0 v1");
    EXPECT_EQ(lines[14], "m_MuscleClipSize unsigned int 4 0x0 v1");
    EXPECT_EQ(lines[15].rfind("m_MuscleClip ClipMuscleConstant", 0), 0u);
    EXPECT_NE(lines[15].find("v2"), std::string::npos);
    EXPECT_EQ(lines[16], "m_ClipBindingConstant AnimationClipBindingConstant -1 0x0 v1");
    EXPECT_EQ(lines[17], "m_Events vector -1 0x1 v1");
    const std::vector<std::string> curve = DescribeTypeTreeChildren(empty, "m_RotationCurves.Array.data.curve");
    ASSERT_FALSE(curve.empty());
    EXPECT_EQ(curve[0], "curve AnimationCurve -1 0x1 v2");
    const std::vector<std::string> bounds = DescribeTypeTreeChildren(empty, "m_Bounds");
    EXPECT_EQ(bounds[1], "m_Center Vector3f 12 0x200000 v1");
    const std::vector<std::string> xform = DescribeTypeTreeChildren(empty, "m_MuscleClip.m_StartX");
    ASSERT_EQ(xform.size(), 4u);
    EXPECT_EQ(xform[1], "t float4 16 0x0 v1");
    EXPECT_EQ(xform[3], "s float4 16 0x0 v1");
}

TEST_F(AnimationClipTest, TheFormerCompressionFieldNameIsRegistered)
{
    const FormerFieldNameRegistry::Map& renames = GetFormerFieldNameRegistry()->GetMap();
    const auto rename = renames.find({"AnimationClip", "m_Compressed"});
    ASSERT_NE(rename, renames.end());
    EXPECT_STREQ(*rename->second.begin(), "m_UseCompression");
}

TEST_F(AnimationClipTest, TheConsistencyCheckRepairsAnInvalidTypeAndDropsTheCompiledData)
{
    struct Case
    {
        int32_t stored;
        int32_t kept;
        bool keepsConstant;
        bool animator;
    };
    const Case cases[] = {{0, 1, false, false}, {1, 1, true, false}, {2, 2, true, true},
                          {3, 3, true, true},   {4, 1, false, false}, {7, 1, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        AnimationClip& source = NewClip();
        source.SetMuscleClipSize(2048);
        source.GetBindingConstant().pptrCurveMapping.push_back(PPtr<Object>(4));
        source.SetAnimationType(c.stored);
        AnimationClip& clip = NewClip();
        ReadObjectBytes(clip, WriteObjectBytes(source));
        ASSERT_NE(clip.GetMuscleClipConstant(), nullptr);
        clip.CheckConsistency();
        EXPECT_EQ(clip.GetAnimationType(), c.kept);
        EXPECT_EQ(clip.GetMuscleClipConstant() != nullptr, c.keepsConstant);
        EXPECT_EQ(clip.GetBindingConstant().pptrCurveMapping.size(), c.keepsConstant ? 1u : 0u);
        EXPECT_EQ(clip.GetAllocator().GetBlockCount() == 0, !c.keepsConstant);
        EXPECT_EQ(clip.IsAnimatorMotion(), c.animator);
    }
}

TEST_F(AnimationClipTest, AStreamThatEndsEarlyReadsZerosAndMarksTheReader)
{
    AnimationClip& source = NewRichClip(false);
    std::vector<uint8_t> bytes = WriteObjectBytes(source);
    bytes.resize(40);
    AnimationClip& clip = NewClip();
    clip.SetSampleRate(12.0f);
    ConsoleCapture console;
    const uint64_t size = bytes.size();
    bytes.resize((size + 4) & ~uint64_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks cacher(&block, static_cast<int32_t>(size), bytes.size());
    BinaryReadTransfer reader(0);
    reader.GetCache().InitRead(cacher, 0, size);
    clip.VirtualTransferRead(reader);
    EXPECT_TRUE(reader.GetCache().IsOutOfBounds());
    reader.GetCache().End();
    EXPECT_EQ(clip.GetSampleRate(), 0.0f) << "read past the end as zero";
    EXPECT_TRUE(clip.GetEvents().empty());
    ASSERT_NE(clip.GetHeldMuscleClip(), nullptr);
}

struct RecordingFunctor : GenerateIDFunctor
{
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        seen.push_back(instanceID);
        flags.push_back(metaFlags);
        return instanceID;
    }
    std::vector<int32_t> seen;
    std::vector<uint32_t> flags;
};

TEST_F(AnimationClipTest, TheRemapVisitsKeyValuesThenScriptsThenBindingsAndEvents)
{
    AnimationClip& clip = NewClip();
    FloatCurve weight;
    weight.script = PPtr<MonoScript>(10);
    clip.GetFloatCurves().push_back(weight);
    PPtrCurve sprite;
    sprite.curve = {{0.0f, PPtr<Object>(21)}, {0.5f, PPtr<Object>(22)}, {1.0f, PPtr<Object>(23)}};
    sprite.script = PPtr<MonoScript>(24);
    clip.GetPPtrCurves().push_back(sprite);
    clip.GetBindingConstant().genericBindings.push_back(GenericBinding{0, 0, PPtr<Object>(30), 0, 0, 0});
    clip.GetBindingConstant().pptrCurveMapping.push_back(PPtr<Object>(31));
    AnimationEvent event;
    event.objectReferenceParameter = PPtr<Object>(40);
    clip.GetEvents().push_back(event);
    RecordingFunctor functor;
    PPtrRemapper remapper(0, true, functor);
    clip.VirtualTransferRemap(remapper);
    const std::vector<int32_t> expected = {10, 21, 22, 23, 24, 30, 31, 40};
    EXPECT_EQ(functor.seen, expected);
    EXPECT_EQ(functor.flags.front() & 1u, 1u) << "the float curves' list flag is in force";
    EXPECT_EQ(functor.flags[5] & 1u, 0u) << "the bindings carry none";
    EXPECT_EQ(clip.GetHeldMuscleClip(), nullptr) << "the remap leaves the constant absent";
}

TEST_F(AnimationClipTest, TheRangeCoversCurvesObjectKeysAndEvents)
{
    struct Case
    {
        const char* what;
        void (*fill)(AnimationClip&);
        float start;
        float stop;
    };
    const Case cases[] = {
        {"nothing", [](AnimationClip&) {}, 0.0f, 1.0f},
        {"a float curve from 0.5 to 2",
         [](AnimationClip& clip) {
             FloatCurve curve;
             curve.curve.AddKey(Keyframe(0.5f, 0.0f));
             curve.curve.AddKey(Keyframe(2.0f, 1.0f));
             clip.GetFloatCurves().push_back(curve);
         },
         0.5f, 2.0f},
        {"object keys at 1 and 3 hold one sample at 30 Hz",
         [](AnimationClip& clip) {
             clip.SetSampleRate(30.0f);
             PPtrCurve curve;
             curve.curve = {{1.0f, PPtr<Object>()}, {3.0f, PPtr<Object>()}};
             clip.GetPPtrCurves().push_back(curve);
         },
         1.0f, 3.0f + 1.0f / 30.0f},
        {"an event at 4 after a position curve from 1 to 3",
         [](AnimationClip& clip) {
             Vector3Curve curve;
             curve.curve.AddKey(KeyframeTpl<Vector3f>(1.0f, Vector3f()));
             curve.curve.AddKey(KeyframeTpl<Vector3f>(3.0f, Vector3f()));
             clip.GetPositionCurves().push_back(curve);
             AnimationEvent event;
             event.time = 4.0f;
             clip.GetEvents().push_back(event);
         },
         1.0f, 4.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AnimationClip& clip = NewClip();
        c.fill(clip);
        EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 0.0f)) << "never awakened";
        clip.Awaken(AwakeMode::CreatedFromCode);
        EXPECT_EQ(clip.GetRange(), std::make_pair(c.start, c.stop));
        // Kept until the next awakening.
        AnimationEvent late;
        late.time = 100.0f;
        clip.GetEvents().push_back(late);
        EXPECT_EQ(clip.GetRange(), std::make_pair(c.start, c.stop));
    }
}

TEST_F(AnimationClipTest, AwakeningTellsLinkedUsersAndLegacyStates)
{
    AnimationClip& clip = NewClip();
    ObjectLinkList controllerClips(NewListener());
    clip.LinkUser(controllerClips);
    static AnimationClip* s_Changed;
    static int s_Calls;
    s_Changed = nullptr;
    s_Calls = 0;
    AnimationClip::SetClipChangedHandler([](AnimationClip* changed, IntrusiveList&) {
        s_Changed = changed;
        ++s_Calls;
    });
    clip.Awaken(AwakeMode::CreatedFromCode);
    const std::vector<Object*> heard = {controllerClips.owner};
    EXPECT_EQ(MotionListener::Heard(), heard);
    EXPECT_EQ(s_Changed, &clip);

    // Destruction tells the states with null, the users once more, and drops the links.
    MotionListener::Reset();
    made.erase(std::find(made.begin(), made.end(), &clip));
    DeleteObject(&clip);
    EXPECT_EQ(s_Changed, nullptr);
    EXPECT_EQ(s_Calls, 2);
    EXPECT_EQ(MotionListener::Heard(), heard);
    EXPECT_TRUE(controllerClips.empty());
}

TEST(AnimationCurveSmoothing, InsertedKeysGetSlopesFromTheirNeighbours)
{
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKeySmoothed(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKeySmoothed(1.0f, 2.0f), 1);
    EXPECT_EQ(curve.AddKeySmoothed(2.0f, 2.0f), 2);
    const float slopes[] = {2.0f, 1.0f, 0.0f};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(curve.GetKey(i).inSlope, slopes[i]) << i;
        EXPECT_FLOAT_EQ(curve.GetKey(i).outSlope, slopes[i]) << i;
    }
    EXPECT_EQ(curve.AddKeySmoothed(1.0f, 5.0f), -1);
    EXPECT_EQ(curve.GetKeyCount(), 3);
    EXPECT_EQ(curve.GetKey(1).value, 2.0f);

    AnimationCurve hill;
    for (const auto& [time, value] : {std::pair{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}})
        hill.AddKeySmoothed(time, value);
    EXPECT_FLOAT_EQ(hill.GetKey(0).outSlope, 1.0f);
    EXPECT_FLOAT_EQ(hill.GetKey(1).outSlope, 0.0f);
    EXPECT_FLOAT_EQ(hill.GetKey(2).inSlope, -1.0f);
}
} // namespace animationcliptests
