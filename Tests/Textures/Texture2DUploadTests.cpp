#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tools/Fixtures/TextureFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
std::vector<uint8_t> OwnImage(const Texture2D& texture)
{
    return std::vector<uint8_t>(texture.GetRawImageData(), texture.GetRawImageData() + texture.GetCompleteImageSize());
}

TEST(Texture2DUpload, APowerOfTwoTextureUploadsItsOwnPixelsThenUpdatesInPlace)
{
    CurrentTextureDevice current;
    Texture2DPointer texture = NewFilledTexture2D(8, 4, kTexFormatRGB24, true);
    texture->UpdateImageData();
    ASSERT_EQ(current.device.uploads.size(), 1u);
    const TextureRecordingDevice::Upload& upload = current.device.uploads[0];
    EXPECT_EQ(upload.texture, texture->GetTextureID());
    EXPECT_EQ(upload.bytes, OwnImage(*texture));
    EXPECT_EQ(upload.width, 8);
    EXPECT_EQ(upload.mipCount, 4);
    EXPECT_EQ(upload.flags & 1u, 1u);
    EXPECT_FALSE(texture->IsUnscaledUploaded());
    EXPECT_EQ(texture->GetUnscaledTextureID(), texture->GetTextureID());

    texture->UpdateImageDataDontTouchMipmap();
    ASSERT_EQ(current.device.uploads.size(), 2u);
    EXPECT_EQ(current.device.uploads[1].flags & 1u, 0u);
}

TEST(Texture2DUpload, ANonPowerOfTwoTextureOnRestrictedSupportUploadsScaledAndPaddedCopies)
{
    ScopedTextureCaps caps(1, false);
    CurrentTextureDevice current;
    Texture2DPointer texture = NewFilledTexture2D(100, 60, kTexFormatARGB32, true);
    texture->UploadTexture(false);
    ASSERT_EQ(current.device.uploads.size(), 2u);
    const TextureRecordingDevice::Upload& scaled = current.device.uploads[0];
    const TextureRecordingDevice::Upload& padded = current.device.uploads[1];
    EXPECT_EQ(scaled.texture, texture->GetTextureID());
    EXPECT_EQ(padded.texture, texture->GetUnscaledTextureIDField());
    EXPECT_EQ(texture->GetUnscaledTextureID(), texture->GetUnscaledTextureIDField());
    for (const auto* upload : {&scaled, &padded})
    {
        EXPECT_EQ(upload->width, 128);
        EXPECT_EQ(upload->height, 64);
        EXPECT_EQ(upload->mipCount, 8);
        EXPECT_EQ(upload->bytes.size(), GetMipChainSize(128, 64, kTexFormatARGB32, 8));
    }
    // The padded copy holds the level unscaled in its corner and repeats the last column.
    const uint8_t* own = texture->GetRawImageData();
    for (int y : {0, 59})
    {
        EXPECT_EQ(std::memcmp(&padded.bytes[y * 128 * 4], own + y * 100 * 4, 100 * 4), 0) << y;
        EXPECT_EQ(std::memcmp(&padded.bytes[(y * 128 + 127) * 4], own + (y * 100 + 99) * 4, 4), 0) << y;
    }
    // The scaled copy's corners are the texture's corners.
    EXPECT_EQ(std::memcmp(&scaled.bytes[0], own, 4), 0);
}

TEST(Texture2DUpload, UsageModeSixUploadsOnlyThePaddedCopy)
{
    ScopedTextureCaps caps(1, false);
    CurrentTextureDevice current;
    Texture2DPointer texture = NewFilledTexture2D(100, 60, kTexFormatARGB32, true);
    texture->SetUsageMode(Texture::kUsageAlwaysPadded);
    texture->UploadTexture(false);
    ASSERT_EQ(current.device.uploads.size(), 1u);
    EXPECT_EQ(current.device.uploads[0].texture, texture->GetTextureID());
    EXPECT_EQ(current.device.uploads[0].width, 128);
    EXPECT_EQ(std::memcmp(current.device.uploads[0].bytes.data(), texture->GetRawImageData(), 400), 0);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / 128);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), 1.0f / 64);
    EXPECT_FALSE(texture->IsUnscaledUploaded());
}

TEST(Texture2DUpload, ACompressedNonPowerOfTwoTextureUploadsAnRGBA32ScaledCopy)
{
    ScopedTextureCaps caps(1, true);
    CurrentTextureDevice current;
    Texture2DPointer texture = NewFilledTexture2D(20, 12, kTexFormatDXT1, false);
    texture->UploadTexture(false);
    ASSERT_EQ(current.device.uploads.size(), 2u);
    EXPECT_EQ(current.device.uploads[0].format, kTexFormatRGBA32);
    EXPECT_EQ(current.device.uploads[0].width, 32);
    EXPECT_EQ(current.device.uploads[1].format, kTexFormatDXT1);
    EXPECT_EQ(current.device.uploads[1].bytes.size(), GetTextureImageSize(32, 16, kTexFormatDXT1));
    // The padded copy's first block row starts with the texture's five blocks.
    EXPECT_EQ(std::memcmp(current.device.uploads[1].bytes.data(), texture->GetRawImageData(), 5 * 8), 0);
}

TEST(Texture2DUpload, TheGlobalMipSkipNeverPassesTheLastLevel)
{
    CurrentTextureDevice current;
    Texture2DPointer texture = NewFilledTexture2D(4, 4, kTexFormatARGB32, true);
    texture->UploadTexture(false);
    for (const auto& [skip, sent] : {std::pair{2, 2}, std::pair{5, 2}, std::pair{0, 0}})
    {
        Texture::SetGlobalMipSkip(skip, true);
        EXPECT_EQ(current.device.uploads.back().mipSkip, sent) << skip;
        EXPECT_EQ(current.device.uploads.back().flags & 1u, 1u) << "uploaded anew after the unload";
    }
}

TEST(Texture2DUpload, AwakeUploadsOnlyWhenThereIsSomethingNewToUpload)
{
    CurrentTextureDevice current;
    Texture2DPointer empty = NewTexture2D();
    empty->Awaken(AwakeMode::CreatedFromCode);
    Texture2DPointer texture = NewFilledTexture2D(4, 4, kTexFormatARGB32, false);
    texture->Awaken(AwakeMode::LoadedOnDemand);
    EXPECT_EQ(current.device.uploads.size(), 1u);
    texture->Awaken(AwakeMode::LoadedOnLoadingThread);
    EXPECT_EQ(current.device.uploads.size(), 1u);
}

TEST(Texture2DUpload, ANonReadableTextureDropsItsPixelsAndIsReadAgainFromItsFile)
{
    TemporaryDirectory directory;
    const std::string path = directory / "textures.assets";
    {
        Texture2DPointer source = NewFilledTexture2D(4, 2, kTexFormatRGB24, false, "On disk");
        source->SetIsReadable(false);
        SerializedFileWriter writer;
        writer.AddObject(1, *source);
        const std::vector<uint8_t> bytes = writer.Write();
        directory.WriteFile("textures.assets", std::string(bytes.begin(), bytes.end()));
    }
    CurrentTextureDevice current;
    const int32_t id = GetPersistentManager().GetInstanceIDFromPathAndFileID(path, 1);
    auto* texture = static_cast<Texture2D*>(static_cast<Object*>(PPtr<Texture2D>(id)));
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(current.device.uploads.size(), 1u);
    const std::vector<uint8_t> firstUpload = current.device.uploads[0].bytes;
    EXPECT_FALSE(texture->HasPixelData());
    EXPECT_EQ(texture->GetCompleteImageSize(), 0);
    // Written now, it stores no image data.
    const std::vector<uint8_t> written = WriteObjectBytes(*texture);
    EXPECT_EQ(std::vector<uint8_t>(written.end() - 4, written.end()), std::vector<uint8_t>(4, 0));

    texture->GetSettingsForWriting().m_FilterMode = 0;
    texture->UnloadFromGfxDevice(false);
    texture->UploadToGfxDevice();
    ASSERT_EQ(current.device.uploads.size(), 2u);
    EXPECT_EQ(current.device.uploads[1].bytes, firstUpload);
    EXPECT_EQ(current.device.uploads[1].flags & 1u, 1u);
    EXPECT_EQ(texture->GetSettings().m_FilterMode, 0) << "settings changed since the load are kept";
    EXPECT_FALSE(texture->HasPixelData());
    DeleteObject(texture);
}

TEST(Texture2DUpload, TheLoadingQueueKeepsItsLockOnlyAboveHalfAMegabyte)
{
    CurrentTextureDevice current;
    struct Case
    {
        int smallWidth;
        bool held;
    };
    for (const Case c : {Case{0, false}, Case{1, true}})
    {
        current.device.uploads.clear();
        Texture2DPointer large = NewFilledTexture2D(512, 1024, kTexFormatAlpha8, false, "Large");
        large->QueueForUpload();
        Texture2DPointer small;
        if (c.smallWidth > 0)
        {
            small = NewFilledTexture2D(c.smallWidth, 1, kTexFormatAlpha8, false, "Small");
            small->QueueForUpload();
        }
        Texture2D::IntegrateLoadedTextures();
        EXPECT_EQ(Texture2D::LastIntegrationHeldLock(), c.held);
        ASSERT_EQ(current.device.uploads.size(), c.smallWidth > 0 ? 2u : 1u);
        for (const auto& upload : current.device.uploads)
            EXPECT_EQ(upload.queueLockHeld, c.held);
        EXPECT_EQ(Texture2D::GetQueuedUploadCount(), 0u);
    }
}

TEST(Texture2DUpload, ATextureDestroyedWhileQueuedIsNotUploaded)
{
    CurrentTextureDevice current;
    {
        Texture2DPointer doomed = NewFilledTexture2D(4, 4, kTexFormatARGB32, false);
        doomed->QueueForUpload();
        EXPECT_EQ(Texture2D::GetQueuedUploadCount(), 1u);
    }
    EXPECT_EQ(Texture2D::GetQueuedUploadCount(), 0u);
    Texture2D::IntegrateLoadedTextures();
    EXPECT_TRUE(current.device.uploads.empty());
}

TEST(Texture2DUpload, ReloadAllUnloadsDetachesAndUploadsEveryTexture)
{
    CurrentTextureDevice current;
    Texture2DPointer texture = NewFilledTexture2D(4, 4, kTexFormatARGB32, false);
    texture->UploadTexture(false);
    TextureUser user;
    texture->AddUser(user);
    Texture::ReloadAll(true, true, true);
    EXPECT_EQ(current.device.deleted, std::vector<TextureID>{texture->GetTextureID()});
    EXPECT_EQ(user.texture, nullptr);
    EXPECT_EQ(current.device.UploadsOf(texture->GetTextureID()), 2);
}
} // namespace
