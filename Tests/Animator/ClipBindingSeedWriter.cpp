// With KESTO_WRITE_CLIP_BINDING_SEEDS=<corpus folder> set, writes the seed inputs of the clip
// bindings' fuzz driver (<folder>/controller_clip_bindings): two bytes giving the first clip's
// length, the first clip, then the second. Pairs of clips that share constant, animated and
// animator bindings, a clip whose bindings outrun its curves, and a cut copy. Without the
// variable, does nothing.
#include "Tests/Animator/ClipBindingFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace clipbindingseedwriter
{
using namespace clipbindingfixtures;

std::vector<uint8_t> Pair(AnimationClip& first, AnimationClip* second)
{
    const std::vector<uint8_t> a = WriteObjectBytes(first);
    std::vector<uint8_t> bytes{static_cast<uint8_t>(a.size() & 0xFF), static_cast<uint8_t>(a.size() >> 8)};
    bytes.insert(bytes.end(), a.begin(), a.end());
    if (second != nullptr)
    {
        const std::vector<uint8_t> b = WriteObjectBytes(*second);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

void WriteSeed(const std::filesystem::path& file, const std::vector<uint8_t>& bytes)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr) << file;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

TEST(ClipBindingSeeds, WrittenOnRequest)
{
    const char* folder = std::getenv("KESTO_WRITE_CLIP_BINDING_SEEDS");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "KESTO_WRITE_CLIP_BINDING_SEEDS is not set";
    const std::filesystem::path seeds = std::filesystem::path(folder) / "controller_clip_bindings";
    std::filesystem::create_directories(seeds);

    MadeObjects made;
    GenericBinding animatorCurve = FloatBinding("", 77, 95);
    animatorCurve.customType = 8;
    const uint32_t level = ComputeCrc32("m_Level");
    AnimationClip* a = MakeCompiledClip(
        made, {Position("Hips"), Position(""), Rotation("Hips/Spine"), FloatBinding("Hips", level, 23), Scale("Hips")}, 6,
        {0, 0, 0, 1, 1, 1, 1});
    AnimationClip* b = MakeCompiledClip(
        made, {Rotation("Hips/Spine"), animatorCurve, ReferenceBinding("Hips", 212, 23), Position(""), Scale("Hips")}, 6,
        {0, 0, 0, 2, 2, 2});
    const std::vector<uint8_t> pair = Pair(*a, b);
    WriteSeed(seeds / "two_clips", pair);
    WriteSeed(seeds / "two_clips_cut", std::vector<uint8_t>(pair.begin(), pair.begin() + pair.size() * 2 / 3));
    AnimationClip* outrun = MakeCompiledClip(made, {TransformBinding("Hips", 9), Position("Hips"), Rotation("")}, 1, {1});
    WriteSeed(seeds / "bindings_outrun_curves", Pair(*outrun, nullptr));
    AnimationClip* empty = made.Make<AnimationClip>();
    WriteSeed(seeds / "legacy_and_compiled", Pair(*empty, a));
}
} // namespace clipbindingseedwriter
