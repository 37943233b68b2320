#include "Tools/DataTool/ProceduralSeeds.h"

#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/ProceduralTextureCache.h"
#include "Tools/Fixtures/ProceduralFixtures.h"

#include <filesystem>
#include <fstream>

namespace
{
using namespace procedural_fixtures;

bool WriteProceduralSeedFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<MaterialSpec> SampleSpecs()
{
    MaterialSpec marble{"Marble", "marble", {{110}, {111, 0}, {112, 1, 4, 0}}};
    marble.flags = ProceduralMaterial::kFlagGenerateAll | ProceduralMaterial::kFlagShareLinkedBinary;
    marble.loadingBehavior = 1;
    MaterialSpec brick{"Brick", "brick", {{210}, {211, 2}}};
    brick.inputUIDsKnown = false;
    return {marble, brick};
}

// The linked binary of the sample's marble material, linked through the kit as the engine does.
std::vector<uint8_t> LinkedSample(int32_t format, bool constantSeed)
{
    using namespace proceduralkit;
    const std::vector<uint8_t> package = WritePackage(FixturePackage());
    LinkerContext* context = nullptr;
    LinkerHandle* linker = nullptr;
    CreateLinkerContext(&context, 0x10001, 19);
    CreateLinkerHandle(&linker, context);
    PushAssemblyMemory(linker, package.data(), package.size());
    for (uint32_t source : {110u, 112u})
    {
        ChannelRoute routes[4];
        for (uint32_t c = 0; c < 4; ++c)
            routes[c] = ChannelRoute{source, c, 0.0f, 1.0f};
        uint32_t uid = 0;
        CreateShuffledOutput(linker, &uid, format, 0, 2, routes, 0);
        SelectOutputs(linker, kSelectOutput, source);
    }
    if (constantSeed)
    {
        const int32_t seed[4] = {9, 0, 0, 0};
        SetConstantInput(linker, 102, seed);
    }
    const void* binary = nullptr;
    size_t size = 0;
    std::vector<uint8_t> bytes;
    if (Link(linker, &binary, &size) == kOK)
        bytes.assign(static_cast<const uint8_t*>(binary), static_cast<const uint8_t*>(binary) + size);
    ReleaseLinkerHandle(linker);
    ReleaseLinkerContext(context);
    return bytes;
}
// Cache files as the engine writes them: a full RGBA32 chain, one DXT5 level, and a copy of
// the first cut short.
bool WriteCacheFileSeeds(const std::string& folder)
{
    const auto write = [](const std::string& path, int width, int height, int format, uint8_t mipCount) {
        const int mips = mipCount == 0 ? CalculateMipMapCount3D(width, height, 1) : mipCount;
        std::vector<uint8_t> pixels(GetMipChainSize(width, height, format, mips));
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint8_t>(i * 13 + 5);
        proceduralkit::OutputTexture image;
        image.pixels = pixels.data();
        image.width = static_cast<uint16_t>(width);
        image.height = static_cast<uint16_t>(height);
        image.mipCount = mipCount;
        image.format = format == kTexFormatDXT5 ? proceduralkit::kOutputDXT5 : proceduralkit::kOutputRGBA8;
        image.byteSize = pixels.size();
        return WriteProceduralCacheFile(path, format, image);
    };
    const std::string full = folder + "/rgba_full_chain";
    if (!write(full, 16, 8, kTexFormatRGBA32, 0) || !write(folder + "/dxt5_one_level", 4, 4, kTexFormatDXT5, 1))
        return false;
    std::vector<uint8_t> cut;
    {
        std::ifstream in(full, std::ios::binary);
        cut.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    cut.resize(cut.size() - 3);
    return WriteProceduralSeedFile(folder + "/rgba_cut_short", cut);
}
} // namespace

std::vector<uint8_t> WriteProceduralSample()
{
    ProceduralAssets assets = MakeProceduralAssets(SampleSpecs());
    std::vector<uint8_t> bytes = assets.Write();
    assets.DestroyAll();
    return bytes;
}

bool WriteProceduralSeeds(const std::string& folder)
{
    std::error_code error;
    for (const char* driver : {"procedural_package", "procedural_linked_binary", "substance_archive_read",
                               "procedural_material_read", "procedural_texture_read", "procedural_cache_file"})
        std::filesystem::create_directories(folder + "/" + driver, error);
    const std::vector<uint8_t> package = proceduralkit::WritePackage(FixturePackage());
    std::vector<uint8_t> truncated = package;
    truncated.resize(package.size() / 2);
    proceduralkit::Package one;
    one.prototypes.push_back(FixturePackage().prototypes[1]);
    bool written = WriteProceduralSeedFile(folder + "/procedural_package/two_prototypes", package) &&
                   WriteProceduralSeedFile(folder + "/procedural_package/one_prototype", proceduralkit::WritePackage(one)) &&
                   WriteProceduralSeedFile(folder + "/procedural_package/truncated", truncated) &&
                   WriteProceduralSeedFile(folder + "/procedural_linked_binary/rgba_outputs", LinkedSample(0, false)) &&
                   WriteProceduralSeedFile(folder + "/procedural_linked_binary/pvrtc_constant_seed", LinkedSample(7, true)) &&
                   WriteProceduralSeedFile(folder + "/procedural_linked_binary/dxt5_outputs", LinkedSample(17, false));

    ProceduralAssets assets = MakeProceduralAssets(SampleSpecs());
    ProceduralTexture& baked = *assets.textures[1][0];
    baked.SetBakedData(std::vector<uint8_t>(8 * 8 * 4, 200), TextureParameters{8, 8, 1, 4});
    written = written && WriteProceduralSeedFile(folder + "/substance_archive_read/package", WriteObjectBytes(*assets.archive)) &&
              WriteProceduralSeedFile(folder + "/procedural_material_read/marble", WriteObjectBytes(*assets.materials[0])) &&
              WriteProceduralSeedFile(folder + "/procedural_material_read/brick", WriteObjectBytes(*assets.materials[1])) &&
              WriteProceduralSeedFile(folder + "/procedural_texture_read/generated", WriteObjectBytes(*assets.textures[0][1])) &&
              WriteProceduralSeedFile(folder + "/procedural_texture_read/baked", WriteObjectBytes(baked));
    assets.DestroyAll();
    return written && WriteCacheFileSeeds(folder + "/procedural_cache_file");
}
