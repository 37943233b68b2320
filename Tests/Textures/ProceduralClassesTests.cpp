#include "Runtime/Textures/Image/PVRTCDecoder.h"
#include "Runtime/Textures/PackSubstances.h"
#include "Runtime/Textures/SubstanceSystem.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/ProceduralFixtures.h"
#include "Tools/Fixtures/TextureFixtures.h"

#include <gtest/gtest.h>

namespace procedural_classes_tests
{
using namespace procedural_fixtures;

class ProceduralClasses : public ::testing::Test
{
protected:
    void SetUp() override { CreateSubstanceSystem(); }
    void TearDown() override { m_Assets.DestroyAll(); }

    // Objects made in code, resolved as a load would leave them.
    ProceduralAssets& Make(const std::vector<MaterialSpec>& specs)
    {
        m_Assets = MakeProceduralAssets(specs);
        for (ProceduralMaterial* material : m_Assets.materials)
            material->ResolveReferences(false);
        return m_Assets;
    }

    ProceduralAssets m_Assets;
};

TEST_F(ProceduralClasses, StoredFlagsReadBackWithoutTheirLoadTimeBitsAndTheNameFillsThePrototype)
{
    struct Case
    {
        uint32_t stored;
        int32_t behavior;
        uint32_t read;
    };
    for (const Case c : {Case{0x11, 2, 0x10}, Case{0x10001, 0, 0}, Case{0x10001 | 0x80, 5, 0x80}})
    {
        ProceduralAssets& assets = Make({{"Granite", "marble", {{110}}, c.stored, c.behavior}});
        ProceduralMaterial& material = *assets.materials[0];
        material.SetPrototypeName("");
        const std::vector<uint8_t> bytes = WriteObjectBytes(material);
        EXPECT_EQ(material.GetFlags(), c.stored & ~ProceduralMaterial::kFlagCacheStale) << "writing clears the stale bit";
        EXPECT_EQ(material.GetPrototypeName(), "Granite");
        ProceduralMaterial* read = NewEngineObject<ProceduralMaterial>(AwakeMode::CreatedFromCode, kMemBaseObject);
        EXPECT_EQ(ReadObjectBytes(*read, bytes), bytes.size());
        EXPECT_EQ(read->GetFlags(), c.read) << std::hex << c.stored;
        EXPECT_EQ(read->GetLoadingBehavior(), c.behavior);
        EXPECT_EQ(read->GetPrototypeName(), "Granite");
        EXPECT_EQ(read->GetTextureReferences().size(), 1u);
        ASSERT_EQ(read->GetInputs().size(), 3u);
        EXPECT_EQ(read->GetInputs()[1].internalIdentifier, 102u);
        EXPECT_EQ(read->GetInputs()[1].flags & (SubstanceInput::kPushValue | SubstanceInput::kAlwaysHint),
                  SubstanceInput::kPushValue);
        DeleteObject(read);
        m_Assets.DestroyAll();
    }
}

TEST_F(ProceduralClasses, AResolveWithoutTexturesOrPackageBreaksTheMaterial)
{
    ProceduralAssets& assets = Make({{"Empty", "marble", {}}, {"Orphan", "marble", {{110}}}, {"Kept", "marble", {{110}}, 0, 3}});
    EXPECT_TRUE(assets.materials[0]->HasFlag(ProceduralMaterial::kFlagBroken));
    for (ProceduralMaterial* material : {assets.materials[1], assets.materials[2]})
    {
        material->SetPackage(nullptr);
        material->ResolveReferences(false);
    }
    EXPECT_TRUE(assets.materials[1]->HasFlag(ProceduralMaterial::kFlagBroken));
    // Loading behaviour 3 may lack its package: its textures still resolve.
    EXPECT_FALSE(assets.materials[2]->HasFlag(ProceduralMaterial::kFlagBroken));
    EXPECT_EQ(assets.materials[2]->GetOutputTextures()[0], assets.textures[2][0]);
    for (int32_t index : {-1, 0, 1, 2, 3, 4})
        EXPECT_EQ(GetProceduralCacheBudget(index),
                  (std::vector<uint64_t>{1, 64ull << 20, 128ull << 20, 256ull << 20, 0, 1})[index + 1]);
}

TEST_F(ProceduralClasses, ARenderersCloneSharesItsSourcesTexturesUntilRebuilt)
{
    ProceduralAssets& assets = Make({{"Marble", "marble", {{110}, {111}}, 0x20 | 0x4 | 0x10, 1}});
    ProceduralMaterial& source = *assets.materials[0];
    const uint8_t hash[16] = {7, 200};
    source.SetHash(hash);
    GameObject* owner = NewEngineObject<GameObject>(AwakeMode::CreatedFromCode, kMemBaseObject);
    Material* instance = Material::GetInstantiatedMaterial(&source, *owner, 0);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->GetClassID(), ProceduralMaterial::kClassID);
    auto& clone = static_cast<ProceduralMaterial&>(*instance);
    EXPECT_EQ(clone.GetName(), "Marble (Instance)");
    EXPECT_EQ(clone.GetFlags(), 0x4u | 0x10u | 0x8u | 0x80u);
    EXPECT_EQ(clone.GetLoadingBehavior(), 1);
    EXPECT_EQ(clone.GetPrototypeName(), "marble");
    EXPECT_EQ(clone.GetPackage(), source.GetPackage());
    EXPECT_EQ(clone.GetOutputTextures(), source.GetOutputTextures());
    EXPECT_EQ(clone.GetInputs().size(), source.GetInputs().size());
    EXPECT_EQ(std::vector<uint8_t>(clone.GetHash(), clone.GetHash() + 16), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(Material::GetInstantiatedMaterial(instance, *owner, 0), instance) << "the owner's own copy is kept";

    // The first rebuild gives the clone textures of its own, named as the source's.
    clone.RebuildTextures();
    EXPECT_FALSE(clone.HasFlag(ProceduralMaterial::kFlagFreshClone));
    ASSERT_EQ(clone.GetOutputTextures().size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        ProceduralTexture* own = clone.GetOutputTextures()[i];
        ASSERT_NE(own, nullptr);
        EXPECT_NE(own, source.GetOutputTextures()[i]);
        EXPECT_EQ(own->GetName(), source.GetOutputTextures()[i]->GetName());
        EXPECT_EQ(own->GetSubstanceTextureUID(), source.GetOutputTextures()[i]->GetSubstanceTextureUID());
        EXPECT_EQ(own->GetMaterial(), &clone);
        EXPECT_NE(own->GetFlags() & ProceduralTexture::kFlagRefreshSheet, 0);
    }
    for (ProceduralTexture* own : clone.GetOutputTextures())
        DeleteObject(own);
    DeleteObject(instance);
    DeleteObject(owner);
}

TEST_F(ProceduralClasses, ATextureRoundTripsAndShowsPlaceholderBakedAndGeneratedPixels)
{
    CurrentTextureDevice current;
    ProceduralAssets& assets = Make({{"Marble", "marble", {{110}}}});
    ProceduralTexture& source = *assets.textures[0][0];
    source.SetAlphaSource(2);
    source.SetAlphaSourceUID(0x0000000500000006ull);
    const std::vector<uint8_t> written = WriteObjectBytes(source);
    ProceduralTexture* read = NewEngineObject<ProceduralTexture>(AwakeMode::CreatedFromCode, kMemBaseObject);
    ASSERT_EQ(ReadObjectBytes(*read, written), written.size());
    EXPECT_EQ(WriteObjectBytes(*read), written);
    EXPECT_EQ(read->GetSubstanceTextureUID(), source.GetSubstanceTextureUID());
    EXPECT_EQ(read->GetAlphaSourceUID(), 0x0000000500000006ull);

    // "Format" is the int after the bool, its padding and "m_Mipmaps"; 7 reads as 0 (PVRTC RGBA).
    std::vector<uint8_t> seven = written;
    const size_t formatOffset = written.size() - 4 * 4 /*settings*/ - 4 /*baked count*/ - 16 /*baked parameters*/ -
                                8 /*usage, colour space*/ - 4;
    ASSERT_EQ(seven[formatOffset], 1);
    seven[formatOffset] = 7;
    ASSERT_EQ(ReadObjectBytes(*read, seven), seven.size());
    EXPECT_EQ(read->GetFormat(), 0);
    read->UpdateTextureFormat();
    EXPECT_EQ(read->GetTextureFormat(), kTexFormatPVRTC_RGBA4);

    // A fresh texture without baked pixels shows the 1 × 1 red placeholder and reports no size.
    current.device.uploads.clear();
    read->Awaken(AwakeMode::LoadedOnDemand);
    ASSERT_EQ(current.device.uploads.size(), 0u) << "the placeholder was already shown at creation";
    DeleteObject(read);
    read = NewEngineObject<ProceduralTexture>(AwakeMode::CreatedFromCode, kMemBaseObject);
    ASSERT_EQ(current.device.uploads.size(), 1u);
    const TextureRecordingDevice::Upload placeholder = current.device.uploads[0];
    EXPECT_EQ(placeholder.bytes, (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(placeholder.format, kTexFormatARGB32);
    EXPECT_EQ(placeholder.width, 1);
    EXPECT_EQ(read->GetUploadState(), ProceduralTexture::kStatePlaceholder);
    EXPECT_EQ(read->GetDataWidth(), 0);

    // Baked pixels replace it and are then let go.
    std::vector<uint8_t> baked(4 * 4 * 4, 77);
    read->SetBakedData(baked, TextureParameters{4, 4, 1, kTexFormatRGBA32});
    read->Awaken(AwakeMode::LoadedOnDemand);
    ASSERT_EQ(current.device.uploads.size(), 2u);
    EXPECT_EQ(current.device.uploads[1].bytes, baked);
    EXPECT_EQ(current.device.uploads[1].flags, 1u);
    EXPECT_EQ(read->GetUploadState(), ProceduralTexture::kStateBaked);
    EXPECT_TRUE(read->GetBakedData().empty());
    EXPECT_EQ(read->GetDataWidth(), 4);

    // Generated images: a second of the same shape updates in place, another shape is made anew.
    std::vector<uint8_t> pixels(16 * 16 * 4, 9);
    const auto generated = [&](uint16_t side) {
        proceduralkit::OutputTexture output;
        output.pixels = pixels.data();
        output.width = output.height = side;
        output.mipCount = 1;
        output.byteSize = pixels.size();
        read->UploadGeneratedData(output);
        return current.device.uploads.back();
    };
    read->SetFormat(1);
    EXPECT_EQ(generated(16).flags, 1u);
    EXPECT_EQ(generated(16).flags, 0u);
    EXPECT_EQ(read->GetLastUploadFlags(), 0u);
    const size_t deletedBefore = current.device.deleted.size();
    EXPECT_EQ(generated(8).flags, 1u);
    EXPECT_EQ(current.device.deleted.size(), deletedBefore + 1);
    EXPECT_EQ(read->GetUploadState(), ProceduralTexture::kStateGenerated);
    EXPECT_EQ(read->GetDataWidth(), 8);
    read->DeleteDeviceTexture();
    EXPECT_EQ(read->GetUploadState(), ProceduralTexture::kStateNone);
    DeleteObject(read);
}

TEST_F(ProceduralClasses, AMaterialThatKeepsItsPixelsCopiesLevelZeroOfItsRGBAOutputs)
{
    CurrentTextureDevice current;
    ProceduralAssets& assets = Make({{"Kept", "marble", {{110, 1}, {110, 0}}, ProceduralMaterial::kFlagForceGenerate}});
    PackSubstances(assets.materials);
    ASSERT_NE(assets.materials[0]->GetSubstanceHandle(), nullptr);
    ASSERT_TRUE(GenerateOutputs(*assets.materials[0]));

    ProceduralTexture& rgba = *assets.textures[0][0];
    ProceduralTexture& pvrtc = *assets.textures[0][1];
    ASSERT_EQ(rgba.GetBakedData().size(), 16u * 16u * 4u);
    EXPECT_EQ(std::vector<uint8_t>(rgba.GetBakedData().begin(), rgba.GetBakedData().begin() + 4),
              std::vector<uint8_t>(kMarbleA, kMarbleA + 4));
    EXPECT_EQ(rgba.GetBakedParameters().textureFormat, kTexFormatRGBA32);
    EXPECT_TRUE(pvrtc.GetBakedData().empty());

    // The PVRTC output of the constant colour decodes to its blocks' average, the colour itself
    // at PVRTC's precision.
    const TextureRecordingDevice::Upload* upload = nullptr;
    for (const TextureRecordingDevice::Upload& candidate : current.device.uploads)
        if (candidate.texture == pvrtc.GetTextureID() && candidate.format == kTexFormatPVRTC_RGBA4)
            upload = &candidate;
    ASSERT_NE(upload, nullptr);
    ASSERT_EQ(upload->bytes.size(), GetPVRTCDecodedBytes(16, 16, false));
    std::vector<uint8_t> decoded(16 * 16 * 4);
    DecompressPVRTC(upload->bytes.data(), 16, 16, false, decoded.data(), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const uint8_t* expected = kMarbleA;
            const uint8_t* pixel = decoded.data() + (y * 16 + x) * 4;
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(pixel[c], expected[c], 8) << x << ", " << y << " channel " << c;
        }
    assets.materials[0]->ReleaseLinkedSubstance();
}

TEST_F(ProceduralClasses, ADeviceReloadMakesGeneratedTexturesForgetTheirShapeAndReuploadsBakedOnes)
{
    CurrentTextureDevice current;
    ProceduralAssets& assets = Make({{"Generated", "marble", {{110}}}, {"Baked", "marble", {{110}}, 0, 3}});
    PackSubstances({assets.materials[0]});
    ASSERT_TRUE(GenerateOutputs(*assets.materials[0]));
    ProceduralTexture& generated = *assets.textures[0][0];
    ASSERT_EQ(generated.GetDataWidth(), 16);
    ProceduralTexture& baked = *assets.textures[1][0];
    baked.SetBakedData(std::vector<uint8_t>(8 * 8 * 4, 60), TextureParameters{8, 8, 1, kTexFormatRGBA32});
    baked.Awaken(AwakeMode::LoadedOnDemand);
    ASSERT_EQ(baked.GetUploadState(), ProceduralTexture::kStateBaked);

    Texture::ReloadAll(true, true, false);
    // The reload forgot the generated shape and waited for the regeneration it asked for, whose
    // image went up as a new texture.
    EXPECT_EQ(generated.GetDataWidth(), 16);
    EXPECT_EQ(generated.GetUploadState(), ProceduralTexture::kStateGenerated);
    EXPECT_EQ(current.device.uploads.back().flags, 1u);
    // Loading behaviour 3 unloads and uploads its textures again; its baked bytes are gone, and a
    // texture made in code has no file to read them from, so it shows nothing until generated.
    EXPECT_EQ(baked.GetUploadState(), ProceduralTexture::kStateNone);
    assets.materials[0]->ReleaseLinkedSubstance();
}
} // namespace procedural_classes_tests
