#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Textures/TempBufferPool.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/RenderTextureFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace TempBufferPoolTestsLocal
{
namespace
{
class TempBufferPoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HasCameraRegistry())
            CreateCameraRegistry();
    }
    void TearDown() override
    {
        pool.DestroyAll();
        GetCameraRegistry().SetCurrentCamera(nullptr);
        if (m_Camera != nullptr)
            DeleteObject(m_Camera);
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 128.0f, 128.0f));
    }

    // A current camera that sees the whole window of the given size.
    void SetCurrentCamera(float width, float height)
    {
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, width, height));
        m_Camera = static_cast<Camera*>(
            ClassRegistry::CreateObject(Camera::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        m_Camera->Reset();
        GetCameraRegistry().SetCurrentCamera(m_Camera);
    }

    ScopedRenderCaps caps;
    CurrentRenderTargetDevice current;
    TempBufferPool pool;

private:
    Camera* m_Camera = nullptr;
};

TEST_F(TempBufferPoolTest, ANewTextureIsNamedSizedAndTaken)
{
    RenderTexture* first = pool.Acquire(128, 64, kDepthFormat16, kRTFormatDefault, 0, 1, 2);
    RenderTexture* second = pool.Acquire(32, 32, kDepthFormatNone, kRTFormatARGBHalf, 0, 1, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetName(), std::string("TempBuffer 1"));
    EXPECT_EQ(second->GetName(), std::string("TempBuffer 2"));
    EXPECT_EQ(first->GetWidth(), 128);
    EXPECT_EQ(first->GetHeight(), 64);
    EXPECT_EQ(first->GetColorFormat(), current.device.GetDefaultRTFormat());
    EXPECT_EQ(first->GetDepthFormat(), kDepthFormat16);
    EXPECT_EQ(first->GetAntiAliasing(), 2);
    EXPECT_EQ(first->GetHideFlags(), 4);
    EXPECT_FALSE(first->IsCreated()) << "surfaces come with the first bind";
    EXPECT_EQ(pool.GetTakenCount(), 2u);
}

TEST_F(TempBufferPoolTest, AMatchingFreeTextureIsReusedWithItsSettingsReset)
{
    RenderTexture* older = pool.Acquire(64, 64, kDepthFormat24Stencil, kRTFormatARGB32, 0, 1, 1);
    RenderTexture* newer = pool.Acquire(64, 64, kDepthFormat24Stencil, kRTFormatARGB32, 0, 1, 1);
    older->GetSettingsForWriting().m_FilterMode = 2;
    older->GetSettingsForWriting().m_Aniso = 9;
    older->GetSettingsForWriting().m_WrapMode = 0;
    pool.Release(older);
    pool.Release(newer);
    RenderTexture* reused = pool.Acquire(64, 64, kDepthFormat24Stencil, kRTFormatARGB32, TempBufferPool::kOptionDiscardable, 1, 1);
    EXPECT_EQ(reused, older) << "the oldest release is searched first";
    EXPECT_EQ(reused->GetSettings().m_FilterMode, 1);
    EXPECT_EQ(reused->GetSettings().m_WrapMode, 1);
    EXPECT_EQ(reused->GetSettings().m_Aniso, 0);
    EXPECT_TRUE(reused->IsDiscardable());
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    EXPECT_EQ(pool.GetCreatedCount(), 2);
    // A request that differs in one field makes a new texture.
    RenderTexture* other = pool.Acquire(64, 64, kDepthFormat16, kRTFormatARGB32, 0, 1, 1);
    EXPECT_NE(other, newer);
    EXPECT_EQ(pool.GetCreatedCount(), 3);
}

TEST_F(TempBufferPoolTest, ScreenSizedRequestsComeFromTheCurrentCamera)
{
    struct Case
    {
        int width, height;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {{-4, -1, 160, 480}, {-2, -2, 320, 240}, {512, 0, 640, 480}, {0, 0, 640, 480}};
    EXPECT_EQ(pool.Acquire(-2, -2, 0, 0, 0, 1, 1), nullptr) << "no camera, no screen-sized texture";
    SetCurrentCamera(640.0f, 480.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        RenderTexture* texture = pool.Acquire(c.width, c.height, 0, 0, 0, 1, 1);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetWidth(), c.expectedWidth);
        EXPECT_EQ(texture->GetHeight(), c.expectedHeight);
    }
}

TEST_F(TempBufferPoolTest, InvalidRequestsAnswerNullSilently)
{
    ConsoleCapture console;
    EXPECT_EQ(pool.Acquire(64, 64, 0, 0, 0, 1, 3), nullptr);
    EXPECT_EQ(pool.Acquire(64, 32, 0, 0, TempBufferPool::kOptionCube, 1, 1), nullptr);
    EXPECT_EQ(pool.Acquire(48, 48, 0, 0, TempBufferPool::kOptionCube, 1, 1), nullptr);
    EXPECT_EQ(pool.Acquire(0, 0, 0, 0, TempBufferPool::kOptionCube, 1, 1), nullptr);
    EXPECT_TRUE(console.Prints().empty()) << console.Text();
    EXPECT_EQ(pool.GetCreatedCount(), 0);
    RenderTexture* cube = pool.Acquire(32, 32, 0, 0, TempBufferPool::kOptionCube, 1, 1);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetDimension(), TextureDimension::Cube);
}

TEST_F(TempBufferPoolTest, ReleasedTexturesAgeOutAndForeignReleasesChangeNothing)
{
    RenderTexture* texture = pool.Acquire(16, 16, 0, 0, 0, 1, 1);
    const int32_t id = texture->GetInstanceID();
    pool.Release(texture);
    {
        ConsoleCapture console;
        pool.Release(texture);
        EXPECT_TRUE(console.Contains("Attempting to release RenderTexture that were not gotten as a temp buffer"));
    }
    EXPECT_EQ(pool.GetFreeCount(), 1u);
    for (int frame = 0; frame < 15; ++frame)
        pool.ReleaseUnused(15);
    EXPECT_NE(FindObjectByInstanceID(id), nullptr) << "survives 15 calls";
    pool.ReleaseUnused(15);
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr) << "destroyed by the 16th";
    EXPECT_EQ(pool.GetFreeCount(), 0u);

    RenderTexture* kept = pool.Acquire(16, 16, 0, 0, 0, 1, 1);
    RenderTexture* freed = pool.Acquire(16, 16, 0, 0, 0, 1, 1);
    pool.Release(freed);
    pool.ReleaseUnused(0);
    EXPECT_EQ(pool.GetFreeCount(), 0u) << "0 destroys every free texture";
    EXPECT_EQ(pool.GetTakenCount(), 1u);
    const int32_t keptID = kept->GetInstanceID();
    pool.DestroyAll();
    EXPECT_EQ(FindObjectByInstanceID(keptID), nullptr);
    EXPECT_EQ(pool.GetTakenCount(), 0u);
}

TEST_F(TempBufferPoolTest, ADestroyedFreeTextureIsSkipped)
{
    RenderTexture* texture = pool.Acquire(16, 16, 0, 0, 0, 1, 1);
    pool.Release(texture);
    DeleteObject(texture);
    RenderTexture* fresh = pool.Acquire(16, 16, 0, 0, 0, 1, 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(pool.GetCreatedCount(), 2);
    EXPECT_EQ(pool.GetFreeCount(), 1u) << "the stale entry waits to age out";
}
} // namespace
} // namespace TempBufferPoolTestsLocal
