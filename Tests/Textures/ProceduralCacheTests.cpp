#include "Kits/Host/HostFolders.h"
#include "Runtime/Foundation/Files/FileSystem.h"
#include "Runtime/Player/CacheEntryInfo.h"
#include "Runtime/Player/CachePaths.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/PackSubstances.h"
#include "Runtime/Textures/ProceduralTextureCache.h"
#include "Runtime/Textures/SubstanceSystem.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tools/Fixtures/ProceduralFixtures.h"
#include "Tools/Fixtures/TextureFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace procedural_cache_tests
{
using namespace procedural_fixtures;

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each run makes the material anew, as a new start of the program would, and generates it once.
class ProceduralCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetHostUserDataFolder(m_Data.Path());
        DestroySubstanceSystem();
        CreateSubstanceSystemWithoutWorker();
    }
    void TearDown() override
    {
        m_Assets.DestroyAll();
        DestroySubstanceSystem();
        SetHostUserDataFolder("");
    }

    struct RunResult
    {
        int computations = 0;
        bool uploaded = false;
    };

    RunResult Run(int32_t behavior, uint32_t flags = 0, const std::vector<OutputSpec>& outputs = {{112}, {111}})
    {
        m_Assets.DestroyAll();
        m_Assets = MakeProceduralAssets({{"Cached", "marble", outputs, flags, behavior}});
        ProceduralMaterial& material = *m_Assets.materials[0];
        material.SetHash(m_Hash);
        material.ResolveReferences(false);
        PackSubstances({&material});
        proceduralkit::ResetKitCounters();
        SubstanceSystem& system = *GetSubstanceSystem();
        system.QueueSubstance(material);
        system.ProcessNextRequest();
        system.Update(false);
        RunResult result;
        result.computations = proceduralkit::GetKitCounters().computations;
        result.uploaded = true;
        for (ProceduralTexture* texture : m_Assets.textures[0])
            result.uploaded = result.uploaded && texture->GetUploadState() == ProceduralTexture::kStateGenerated;
        return result;
    }

    std::string Folder() const { return GetCacheRoot() + "/" + GetProceduralCacheFolderName(m_Hash); }
    std::string File(uint32_t uid) const { return Folder() + "/" + std::to_string(uid) + ".cache"; }

    TemporaryDirectory m_Data;
    CurrentTextureDevice m_Device;
    ProceduralAssets m_Assets;
    uint8_t m_Hash[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
};

TEST(ProceduralCacheNames, FoldersAreTheHashBytesInDecimal)
{
    const uint8_t high[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    std::string expected;
    for (int i = 0; i < 16; ++i)
        expected += "255";
    EXPECT_EQ(GetProceduralCacheFolderName(high), expected);
    EXPECT_EQ(GetProceduralCacheFolderName(high).size(), 48u);
    const uint8_t zero[16] = {};
    EXPECT_EQ(GetProceduralCacheFolderName(zero), std::string(16, '0'));
    uint8_t mixed[16] = {};
    mixed[0] = 7;
    mixed[1] = 200;
    EXPECT_EQ(GetProceduralCacheFolderName(mixed), "7200" + std::string(14, '0'));
}

TEST_F(ProceduralCache, ASecondRunReadsEveryOutputFromDiskAndComputesNothing)
{
    const RunResult first = Run(4);
    EXPECT_EQ(first.computations, 2);
    EXPECT_TRUE(first.uploaded);
    ASSERT_TRUE(IsDirectory(Folder())) << Folder();
    EXPECT_EQ(Folder().size(), GetCacheRoot().size() + 1 + 48);
    std::vector<std::string> listed;
    ASSERT_TRUE(ReadCacheEntryInfo(Folder(), nullptr, &listed));
    EXPECT_EQ(listed.size(), 2u);
    for (uint32_t uid : {112u, 111u})
    {
        const std::vector<uint8_t> bytes = ReadBytes(File(uid));
        ASSERT_GE(bytes.size(), kProceduralCacheHeaderSize) << uid;
        uint16_t width = 0, height = 0;
        int32_t dataSize = 0;
        std::memcpy(&width, bytes.data() + 8, 2);
        std::memcpy(&height, bytes.data() + 10, 2);
        std::memcpy(&dataSize, bytes.data() + 16, 4);
        EXPECT_EQ(width, 16);
        EXPECT_EQ(height, 16);
        const int mips = bytes[14] == 0 ? CalculateMipMapCount3D(width, height, 1) : bytes[14];
        EXPECT_EQ(static_cast<size_t>(dataSize), GetMipChainSize(width, height, kTexFormatRGBA32, mips)) << uid;
        EXPECT_EQ(bytes.size(), kProceduralCacheHeaderSize + dataSize) << uid;
    }
    const RunResult second = Run(4);
    EXPECT_EQ(second.computations, 0);
    EXPECT_TRUE(second.uploaded);
}

TEST_F(ProceduralCache, OtherLoadingBehavioursAndStaleMaterialsLeaveTheCacheAlone)
{
    EXPECT_EQ(Run(1).computations, 2);
    EXPECT_FALSE(IsDirectory(Folder())) << "behaviour 1 never makes the folder";
    Run(4);
    ASSERT_TRUE(IsRegularFile(File(112)));
    std::filesystem::remove(File(111));
    const RunResult stale = Run(4, ProceduralMaterial::kFlagCacheStale);
    EXPECT_EQ(stale.computations, 2) << "nothing read";
    EXPECT_FALSE(IsRegularFile(File(111))) << "nothing written";
}

TEST_F(ProceduralCache, DamagedOrMissingFilesAreDeletedAndOnlyTheirOutputsGenerated)
{
    Run(4);
    const std::vector<uint8_t> good = ReadBytes(File(112));
    ASSERT_GT(good.size(), kProceduralCacheHeaderSize + 4);
    std::vector<uint8_t> shortened(good.begin(), good.end() - 3);
    // Consistent length, but the data is no mip chain of the stated shape.
    std::vector<uint8_t> relabelled(good.begin(), good.end() - 4);
    const int32_t smaller = static_cast<int32_t>(relabelled.size() - kProceduralCacheHeaderSize);
    std::memcpy(relabelled.data() + 16, &smaller, 4);
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    std::vector<uint8_t> wide = good;
    const uint16_t huge = 60000;
    std::memcpy(wide.data() + 8, &huge, 2);
    for (const auto& damaged : {shortened, relabelled, longer, wide, std::vector<uint8_t>(5, 1)})
    {
        WriteBytes(File(112), damaged);
        const RunResult run = Run(4);
        EXPECT_EQ(run.computations, 1) << damaged.size();
        EXPECT_TRUE(run.uploaded);
        // The first 8 bytes held the address of the pixels when written.
        const std::vector<uint8_t> rewritten = ReadBytes(File(112));
        EXPECT_TRUE(rewritten.size() == good.size() && std::equal(good.begin() + 8, good.end(), rewritten.begin() + 8))
            << "generated and written again";
    }
    std::filesystem::remove(File(111));
    const RunResult missing = Run(4);
    EXPECT_EQ(missing.computations, 1);
    std::vector<std::string> listed;
    ASSERT_TRUE(ReadCacheEntryInfo(Folder(), nullptr, &listed));
    EXPECT_EQ(listed.size(), 2u);
}

TEST_F(ProceduralCache, ACacheFileReadsBackTheImageItWasWrittenFrom)
{
    Run(4, 0, {{112}});
    proceduralkit::OutputTexture image;
    ASSERT_TRUE(ReadProceduralCacheFile(File(112), kTexFormatRGBA32, image));
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.pixels) % 16, 0u);
    const std::vector<uint8_t> bytes = ReadBytes(File(112));
    EXPECT_EQ(std::memcmp(image.pixels, bytes.data() + kProceduralCacheHeaderSize, image.byteSize), 0);
    SubstanceSystem::OnFree(image.pixels);
    EXPECT_FALSE(ReadProceduralCacheFile(File(112), kTexFormatDXT5, image)) << "the size of another format";
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_FALSE(ReadProceduralCacheFile(File(999), kTexFormatRGBA32, image));
}
} // namespace procedural_cache_tests
