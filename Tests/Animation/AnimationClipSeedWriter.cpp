// With KESTO_WRITE_ANIMATION_SEEDS=<corpus folder> set, writes the seed inputs of the clip
// reader's fuzz driver (<folder>/animation_clip_read): an empty clip, a clip with a curve of
// every kind and events, the same compressed, one with a compiled constant holding arrays, and
// cut and inflated-count copies. Without it, does nothing.
#include "Modules/Animation/Animation.h"
#include "Modules/Animation/AnimationClip.h"
#include "Tests/Animation/BlobStreams.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace animationclipseedwriter
{
void WriteSeed(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr) << file;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

void Fill(AnimationClip& clip)
{
    clip.SetName("Seed");
    QuaternionCurve rotation;
    rotation.path = "Hips";
    for (int k = 0; k < 4; ++k)
        rotation.curve.AddKey(KeyframeTpl<Quaternionf>(k * 0.3f - 0.1f, Quaternionf(0, std::sin(k * 0.2f), 0, std::cos(k * 0.2f))));
    clip.GetRotationCurves().push_back(rotation);
    Vector3Curve position;
    position.path = "Hips";
    position.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(1, 2, 3)));
    position.curve.AddKey(KeyframeTpl<Vector3f>(1.0f, Vector3f(4, 5, 6)));
    clip.GetPositionCurves().push_back(position);
    clip.GetScaleCurves().push_back(position);
    FloatCurve weight;
    weight.attribute = "m_Weight";
    weight.path = "Hips/Spine";
    weight.classID = 23;
    weight.curve.AddKeySmoothed(0.0f, 1.0f);
    weight.curve.AddKeySmoothed(2.0f, 0.0f);
    clip.GetFloatCurves().push_back(weight);
    PPtrCurve sprite;
    sprite.attribute = "m_Sprite";
    sprite.curve = {{0.0f, PPtr<Object>()}, {0.5f, PPtr<Object>()}};
    clip.GetPPtrCurves().push_back(sprite);
    AnimationEvent event;
    event.time = 0.75f;
    event.functionName = "Footstep";
    event.data = "left";
    clip.GetEvents().push_back(event);
    clip.GetBindingConstant().genericBindings.push_back(GenericBinding{1, 2, PPtr<Object>(), 4, 0, 0});
}

TEST(AnimationClipSeeds, WrittenOnRequest)
{
    const char* folder = std::getenv("KESTO_WRITE_ANIMATION_SEEDS");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "KESTO_WRITE_ANIMATION_SEEDS is not set";
    const std::filesystem::path read = std::filesystem::path(folder) / "animation_clip_read";
    std::filesystem::create_directories(read);

    AnimationClip empty(kMemBaseObject, ObjectCreationMode::Default);
    WriteSeed(read / "empty", WriteObjectBytes(empty));

    AnimationClip rich(kMemBaseObject, ObjectCreationMode::Default);
    Fill(rich);
    const std::vector<uint8_t> richBytes = WriteObjectBytes(rich);
    WriteSeed(read / "curves_and_events", richBytes);
    std::vector<uint8_t> cut(richBytes.begin(), richBytes.begin() + richBytes.size() / 2);
    WriteSeed(read / "curves_cut", cut);
    std::vector<uint8_t> hugeCount = richBytes;
    hugeCount[19] = 0x7f; // the rotation-curve count
    WriteSeed(read / "rotation_count_huge", hugeCount);

    AnimationClip compressed(kMemBaseObject, ObjectCreationMode::Default);
    Fill(compressed);
    compressed.SetCompressed(true);
    WriteSeed(read / "compressed", WriteObjectBytes(compressed));

    AnimationClip compiled(kMemBaseObject, ObjectCreationMode::Default);
    Fill(compiled);
    compiled.SetAnimationType(AnimationClip::kGeneric);
    WriteObjectBytes(compiled); // gives it a default constant to fill
    kinetra::ClipMuscleConstant& constant = *compiled.GetHeldMuscleClip();
    kinetra::memory::ChainedAllocator& allocator = compiled.GetAllocator();
    constant.m_Clip.Set(kinetra::ConstructInBlob<kinetra::Clip>(allocator));
    auto* samples = static_cast<float*>(allocator.Allocate(6 * sizeof(float), 4));
    for (int i = 0; i < 6; ++i)
        samples[i] = float(i);
    constant.m_Clip->m_DenseClip.m_SampleArray.Set(samples);
    constant.m_Clip->m_DenseClip.m_SampleArraySize = 6;
    constant.m_Clip->m_Binding.Set(kinetra::ConstructInBlob<kinetra::ValueArrayConstant>(allocator));
    constant.m_Clip->m_Binding->m_ValueArray.Set(kinetra::AllocateValueConstants(allocator, 3, 4));
    constant.m_Clip->m_Binding->m_Count = 3;
    compiled.SetMuscleClipSize(4096);
    WriteSeed(read / "compiled_constant", WriteObjectBytes(compiled));
    compiled.SetAnimationType(9);
    WriteSeed(read / "invalid_type", WriteObjectBytes(compiled));
}
} // namespace animationclipseedwriter

namespace animationseedwriter
{
// The seeds of the Animation component reader (<folder>/animation_read): defaults, every field
// set with two clip references and culling type 2, a cut copy and one whose clip count is huge.
TEST(AnimationClipSeeds, AnimationComponentWrittenOnRequest)
{
    const char* folder = std::getenv("KESTO_WRITE_ANIMATION_SEEDS");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "KESTO_WRITE_ANIMATION_SEEDS is not set";
    const std::filesystem::path read = std::filesystem::path(folder) / "animation_read";
    std::filesystem::create_directories(read);

    Animation plain(kMemBaseObject, ObjectCreationMode::Default);
    animationclipseedwriter::WriteSeed(read / "defaults", WriteObjectBytes(plain));

    Animation full(kMemBaseObject, ObjectCreationMode::Default);
    full.SetClip(PPtr<AnimationClip>(7));
    full.SetClips({PPtr<AnimationClip>(7), PPtr<AnimationClip>(9)});
    full.SetWrapMode(2);
    full.SetPlayAutomatically(false);
    full.SetAnimatePhysics(true);
    full.SetCullingType(2);
    const std::vector<uint8_t> fullBytes = WriteObjectBytes(full);
    animationclipseedwriter::WriteSeed(read / "every_field", fullBytes);
    animationclipseedwriter::WriteSeed(
        read / "cut", std::vector<uint8_t>(fullBytes.begin(), fullBytes.begin() + fullBytes.size() / 2));
    // The clip count is the first byte where a copy with one clip more differs.
    Animation more(kMemBaseObject, ObjectCreationMode::Default);
    more.SetClip(PPtr<AnimationClip>(7));
    more.SetClips({PPtr<AnimationClip>(7), PPtr<AnimationClip>(9), PPtr<AnimationClip>(9)});
    const std::vector<uint8_t> moreBytes = WriteObjectBytes(more);
    size_t count = 0;
    while (count < fullBytes.size() && fullBytes[count] == moreBytes[count])
        ++count;
    ASSERT_LT(count + 3, fullBytes.size());
    std::vector<uint8_t> hugeCount = fullBytes;
    hugeCount[count + 3] = 0x7f;
    animationclipseedwriter::WriteSeed(read / "clip_count_huge", hugeCount);
}
} // namespace animationseedwriter
