#include "Tools/DataTool/KinetraSeeds.h"

#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Tools/KinetraBuilder/AvatarBuilder.h"
#include "Tools/KinetraBuilder/ClipBuilder.h"
#include "Tools/KinetraBuilder/ConstantStreams.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr uint8_t kControllerSeed = 0;
constexpr uint8_t kAvatarSeed = 1;
// Or'ed into the first byte: the stream is in the other byte order.
constexpr uint8_t kSwappedSeed = 2;

bool WriteSeed(const std::string& path, uint8_t kind, const std::vector<uint8_t>& stream)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.put(static_cast<char>(kind));
    file.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
    return static_cast<bool>(file);
}
} // namespace

// A sample controller with a 1D tree, one whose states also play the three 2D node types, an
// empty one, the sample cut short and with a layer count far beyond its bytes; a humanoid avatar with hands and a root-motion bone, an empty one (a
// default human written in full), and the humanoid cut short; the sample controller and the
// humanoid in the other byte order, the controller's swapped layer count far beyond its bytes.
bool WriteKinetraConstantSeeds(const std::string& folder)
{
    using namespace kinetra;
    std::error_code error;
    const std::string seeds = folder + "/kinetra_constant_read/";
    std::filesystem::create_directories(seeds, error);
    memory::ChainedAllocator allocator;

    ControllerConstant* sample = builder::BuildControllerConstant(builder::SampleControllerDescription(4), allocator);
    const std::vector<uint8_t> controller = builder::WriteRecordBytes(*sample, allocator);
    std::vector<uint8_t> cut(controller.begin(), controller.begin() + static_cast<ptrdiff_t>(controller.size() / 2));
    std::vector<uint8_t> huge = controller;
    const uint32_t hugeCount = 0x10000000u;
    std::memcpy(huge.data(), &hugeCount, sizeof(hugeCount));
    ControllerConstant* empty = CreateControllerConstant(allocator);
    builder::ControllerDescription blended = builder::SampleControllerDescription(4);
    const uint32_t types[] = {kBlend2dFreeformCartesian, kBlend2dFreeformDirectional, kBlend2dSimpleDirectional};
    const uint32_t states[] = {0, 2, 3};
    for (uint32_t t = 0; t < 3; ++t)
    {
        builder::BlendNodeDescription root;
        root.type = types[t];
        root.parameterID = builder::NameID("Speed");
        root.parameterYID = builder::NameID("Speed");
        root.children = {1, 2, 3};
        root.positions = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
        builder::BlendTreeDescription tree;
        tree.nodes = {root, {}, {}, {}};
        for (uint32_t l = 1; l <= 3; ++l)
            tree.nodes[l].clipID = builder::NameID("Blend " + std::to_string(t) + "." + std::to_string(l));
        blended.stateMachines[0].states[states[t]].blendTrees[0] = tree;
    }
    ControllerConstant* blendedConstant = builder::BuildControllerConstant(blended, allocator);

    AvatarConstant* humanoid = builder::BuildAvatarConstant(builder::SampleHumanoidDescription(), allocator);
    const std::vector<uint8_t> avatar = builder::WriteRecordBytes(*humanoid, allocator);
    std::vector<uint8_t> avatarCut(avatar.begin(), avatar.begin() + static_cast<ptrdiff_t>(avatar.size() * 2 / 3));
    AvatarConstant* bare = CreateAvatarConstant(allocator);
    const std::vector<uint8_t> swapped = builder::WriteRecordBytes(*sample, allocator, kTransferSwapEndian);
    std::vector<uint8_t> swappedHuge = swapped;
    const uint32_t swappedHugeCount = __builtin_bswap32(hugeCount);
    std::memcpy(swappedHuge.data(), &swappedHugeCount, sizeof(swappedHugeCount));

    return WriteSeed(seeds + "controller_sample", kControllerSeed, controller) &&
           WriteSeed(seeds + "controller_blend_2d", kControllerSeed,
                     builder::WriteRecordBytes(*blendedConstant, allocator)) &&
           WriteSeed(seeds + "controller_empty", kControllerSeed, builder::WriteRecordBytes(*empty, allocator)) &&
           WriteSeed(seeds + "controller_truncated", kControllerSeed, cut) &&
           WriteSeed(seeds + "controller_layer_count_huge", kControllerSeed, huge) &&
           WriteSeed(seeds + "avatar_humanoid", kAvatarSeed, avatar) &&
           WriteSeed(seeds + "avatar_empty", kAvatarSeed, builder::WriteRecordBytes(*bare, allocator)) &&
           WriteSeed(seeds + "avatar_truncated", kAvatarSeed, avatarCut) &&
           WriteSeed(seeds + "controller_swapped", kControllerSeed | kSwappedSeed, swapped) &&
           WriteSeed(seeds + "controller_swapped_layer_count_huge", kControllerSeed | kSwappedSeed, swappedHuge) &&
           WriteSeed(seeds + "avatar_swapped", kAvatarSeed | kSwappedSeed,
                     builder::WriteRecordBytes(*humanoid, allocator, kTransferSwapEndian));
}

bool WriteClipSampleSeeds(const std::string& folder)
{
    using namespace kinetra;
    std::error_code error;
    const std::string seeds = folder + "/clip_sample/";
    std::filesystem::create_directories(seeds, error);
    auto write = [&seeds](const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream file(seeds + name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(file);
    };
    memory::ChainedAllocator allocator;
    ClipMuscleConstant* walk = builder::BuildClipMuscleConstant(builder::SampleWalkClipDescription(), allocator);

    // Every slot group fed, every option on: motion, root, goals, muscles and fingers.
    builder::ClipDescription full = builder::SampleWalkClipDescription();
    full.constantCurves.push_back(0.3f);
    for (int slot = 14; slot < kMuscleClipIndexCount; slot += 3)
        full.indexArray[slot] = static_cast<int32_t>(slot % 7);
    full.loopBlend = full.heightFromFeet = full.mirror = true;
    full.keepOriginalOrientation = full.keepOriginalPositionXZ = full.keepOriginalPositionY = true;
    full.orientationOffsetY = 45.0f;
    full.level = 0.1f;
    full.cycleOffset = 0.25f;
    ClipMuscleConstant* options = builder::BuildClipMuscleConstant(full, allocator);
    if (walk == nullptr || options == nullptr)
        return false;
    const std::vector<uint8_t> walkBytes = builder::WriteRecordBytes(*walk, allocator);

    // The first group's key count far beyond the stream.
    ClipMuscleConstant* damaged = builder::BuildClipMuscleConstant(builder::SampleWalkClipDescription(), allocator);
    damaged->m_Clip->m_StreamedClip.data[1] = 0x7FFFFFFF;
    damaged->m_Clip->m_DenseClip.m_FrameCount = 100000;
    damaged->m_IndexArray[0] = 1000;
    const std::vector<uint8_t> cut(walkBytes.begin(), walkBytes.begin() + walkBytes.size() / 2);
    return write("walk", walkBytes) && write("all_options", builder::WriteRecordBytes(*options, allocator)) &&
           write("damaged_stream", builder::WriteRecordBytes(*damaged, allocator)) && write("truncated", cut);
}
