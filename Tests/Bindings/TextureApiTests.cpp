// Scripts' textures: creation, image files in and out through the bindings, and a web request's
// downloaded image as a texture.
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Host/HostURLLoader.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/ScreenReadPermission.h"
#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Bindings/AppApiTestSupport.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tests/Support/LocalHTTPServer.h"
#include "Tests/Support/ScriptManagerSetup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace TextureApiTests
{
using ScriptTexture = KestoEngine::Texture2D;

ScriptTexture* NewTexture(int32_t width, int32_t height, int32_t format = kTexFormatARGB32, bool mipmap = false)
{
    auto* texture = lintra::New<ScriptTexture>(&lintra::ClassStorage<ScriptTexture>());
    texture->ctor(width, height, format, mipmap);
    return texture;
}

std::vector<uint8_t> Bytes(lintra::ArrayOf<uint8_t>* array)
{
    return array != nullptr ? std::vector<uint8_t>(array->Elements(), array->Elements() + array->Length())
                            : std::vector<uint8_t>();
}

lintra::ArrayOf<uint8_t>* ManagedBytes(const std::vector<uint8_t>& bytes)
{
    auto* array = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(array->Elements(), bytes.data(), bytes.size());
    return array;
}

// A PNG of a 3 × 2 texture, encoded through the binding itself.
std::vector<uint8_t> SmallPNG()
{
    ScriptTexture* source = NewTexture(3, 2);
    ::Texture2D* native = ScriptingObjectToTexture2D(source);
    std::memset(native->GetRawImageData(), 200, native->GetCompleteImageSize());
    return Bytes(source->EncodeToPNG());
}
// Every engine class registered and a script manager, so that engine objects get wrappers.
class TextureApiTest : public AppApiTest
{
protected:
    void SetUp() override
    {
        AppApiTest::SetUp();
        EnsureScriptManagerOverTestAssemblies();
    }
    // The textures the scripts and the web request made; their wrappers keep only handles.
    void TearDown() override
    {
        DynamicArray<Object*> textures(kMemTempAlloc);
        FindObjectsOfClass(::Texture2D::kClassID, &textures, true);
        for (Object* texture : textures)
            DestroyObjectChecked(texture, true);
        AppApiTest::TearDown();
    }
};
} // namespace TextureApiTests

using TextureApiTests::Bytes;
using TextureApiTests::ManagedBytes;
using TextureApiTests::NewTexture;
using TextureApiTests::ScriptTexture;
using TextureApiTests::SmallPNG;
using TextureApiTests::TextureApiTest;

TEST_F(TextureApiTest, ScriptTexturesEncodeAndLoadImagesBack)
{
    ScriptTexture* texture = NewTexture(3, 2);
    EXPECT_EQ(texture->get_width(), 3);
    EXPECT_EQ(texture->get_height(), 2);
    const std::vector<uint8_t> png = SmallPNG();
    ASSERT_GT(png.size(), 8u);
    ScriptTexture* loaded = NewTexture(16, 16);
    EXPECT_TRUE(loaded->LoadImage(ManagedBytes(png)));
    EXPECT_EQ(loaded->get_width(), 3);
    EXPECT_FALSE(loaded->LoadImage(ManagedBytes({1, 2, 3})));
    EXPECT_EQ(loaded->get_width(), 8);
    EXPECT_FALSE(loaded->LoadImage(nullptr));

    const RaisedException refused = CatchRaise([] { NewTexture(-3, 2); });
    EXPECT_EQ(refused.className, "KestoEngine.KestoException");
    EXPECT_EQ(refused.message, "Failed to create texture because of invalid parameters.");
}

TEST_F(TextureApiTest, JPEGQualityIsClampedIntoZeroToHundred)
{
    ScriptTexture* texture = NewTexture(16, 16);
    ::Texture2D* native = ScriptingObjectToTexture2D(texture);
    for (int i = 0; i < native->GetCompleteImageSize(); ++i)
        native->GetRawImageData()[i] = static_cast<uint8_t>(i * 37);
    EXPECT_EQ(Bytes(texture->EncodeToJPG(150)), Bytes(texture->EncodeToJPG(100)));
    EXPECT_EQ(Bytes(texture->EncodeToJPG(-5)), Bytes(texture->EncodeToJPG(0)));
    EXPECT_NE(Bytes(texture->EncodeToJPG(0)), Bytes(texture->EncodeToJPG(100)));
    EXPECT_EQ(Bytes(texture->EncodeToJPG()), Bytes(texture->EncodeToJPG(75)));
}

TEST_F(TextureApiTest, UnreadableTexturesRefuseEncodingButStillLoad)
{
    ScriptTexture* texture = NewTexture(4, 4);
    ::Texture2D* native = ScriptingObjectToTexture2D(texture);
    native->SetName("Slide");
    native->SetIsReadable(false);
    for (const auto& encode : {std::function<void()>([&] { texture->EncodeToPNG(); }),
                               std::function<void()>([&] { texture->EncodeToJPG(50); })})
    {
        const RaisedException raised = CatchRaise(encode);
        EXPECT_EQ(raised.className, "KestoEngine.KestoException");
        EXPECT_EQ(raised.message, "Texture 'Slide' is not readable, the texture memory can not be accessed from "
                                  "scripts. You can make the texture readable in the Texture Import Settings.");
    }
    EXPECT_TRUE(texture->LoadImage(ManagedBytes(SmallPNG())));
}

TEST_F(TextureApiTest, DXTTexturesAskForCompressionWhereTheDeviceHasIt)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool had1 = caps.supportsTextureFormat[kTexFormatDXT1], had5 = caps.supportsTextureFormat[kTexFormatDXT5];
    caps.supportsTextureFormat[kTexFormatDXT1] = caps.supportsTextureFormat[kTexFormatDXT5] = true;
    ScriptTexture* compressed = NewTexture(4, 4, kTexFormatDXT5);
    ScriptTexture* plain = NewTexture(4, 4, kTexFormatRGBA32);
    const std::vector<uint8_t> png = SmallPNG();
    EXPECT_TRUE(compressed->LoadImage(ManagedBytes(png)));
    EXPECT_TRUE(plain->LoadImage(ManagedBytes(png)));
    EXPECT_EQ(ScriptingObjectToTexture2D(compressed)->GetTextureFormat(), kTexFormatDXT5);
    EXPECT_EQ(ScriptingObjectToTexture2D(plain)->GetTextureFormat(), kTexFormatARGB32);
    caps.supportsTextureFormat[kTexFormatDXT1] = had1;
    caps.supportsTextureFormat[kTexFormatDXT5] = had5;
}

TEST_F(TextureApiTest, AWebRequestsTextureDecodesTheDownloadedImage)
{
    const std::vector<uint8_t> png = SmallPNG();
    LocalHTTPServer server([&png](const LocalHTTPRequest& request, LocalHTTPReply& reply) {
        if (request.target == "/slow")
            reply.WaitForGate();
        reply.Respond(200, "OK", {}, std::string(png.begin(), png.end()));
    });
    ASSERT_TRUE(server.IsListening());
    auto* image = lintra::New<KestoEngine::WWW>(&lintra::ClassStorage<KestoEngine::WWW>());
    image->ctor(System::StringMembers::FromUTF8(server.URL("/image.png").c_str()));
    for (int round = 0; round < 1000 && !image->get_isDone(); ++round)
        HostMainURLLoader().Pump(10);
    ASSERT_TRUE(image->get_isDone());

    ScriptTexture* texture = image->get_texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->get_width(), 3);
    EXPECT_EQ(texture->get_height(), 2);
    EXPECT_TRUE(ScriptingObjectToTexture2D(texture)->IsReadable());
    EXPECT_FALSE(ScriptingObjectToTexture2D(image->get_textureNonReadable())->IsReadable());

    // Not done yet: the texture of a failed load, not null.
    auto* slow = lintra::New<KestoEngine::WWW>(&lintra::ClassStorage<KestoEngine::WWW>());
    slow->ctor(System::StringMembers::FromUTF8(server.URL("/slow").c_str()));
    EXPECT_FALSE(slow->get_isDone());
    ScriptTexture* pending = slow->get_texture();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->get_width(), 8);
    slow->Dispose();
    image->Dispose();
    server.OpenGate();
}

TEST_F(TextureApiTest, NewTexturesAreARGB32WithMipmapsAndTheirPixelsSurviveAPNG)
{
    auto* texture = lintra::New<ScriptTexture>(&lintra::ClassStorage<ScriptTexture>());
    texture->ctor(32, 32);
    ::Texture2D* native = ScriptingObjectToTexture2D(texture);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_TRUE(native->HasMipMap());

    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            texture->SetPixel(x, y, KestoEngine::Color(x / 31.0f, y / 31.0f, 0.5f, 1.0f));
    texture->Apply();
    // The pixels rise evenly, so the middle samples half way.
    const KestoEngine::Color middle = texture->GetPixelBilinear(0.5f, 0.5f);
    EXPECT_NEAR(middle.r, 0.5f, 0.02f);
    EXPECT_NEAR(middle.g, 0.5f, 0.02f);

    ScriptTexture* decoded = NewTexture(2, 2);
    ASSERT_TRUE(decoded->LoadImage(texture->EncodeToPNG()));
    ::Texture2D* back = ScriptingObjectToTexture2D(decoded);
    ASSERT_EQ(back->GetDataWidth(), 32);
    std::vector<ColorRGBA> original(32 * 32), reread(32 * 32);
    ASSERT_TRUE(native->GetPixels32Level(0, original.data()));
    ASSERT_TRUE(back->GetPixels32Level(0, reread.data()));
    EXPECT_EQ(std::memcmp(original.data(), reread.data(), original.size() * sizeof(ColorRGBA)), 0);
    EXPECT_EQ(original[31 * 32 + 31].r, 255);
    EXPECT_EQ(original[31 * 32 + 31].b, 128);
}

// Every pixel call guards the texture's readability; LoadImage alone does not.
TEST_F(TextureApiTest, PixelCallsOnAnUnreadableTextureRaiseAndChangeNothing)
{
    ScriptTexture* texture = NewTexture(4, 4);
    ::Texture2D* native = ScriptingObjectToTexture2D(texture);
    native->SetName("Board");
    std::memset(native->GetRawImageData(), 9, native->GetCompleteImageSize());
    native->SetIsReadable(false);
    const std::function<void()> calls[] = {
        [&] { texture->SetPixel(0, 0, KestoEngine::Color(1, 1, 1, 1)); },
        [&] { texture->GetPixelBilinear(0.5f, 0.5f); },
        [&] { texture->Apply(); },
        [&] { texture->ReadPixels(KestoEngine::Rect(0, 0, 4, 4), 0, 0); },
    };
    for (const auto& call : calls)
    {
        const RaisedException raised = CatchRaise(call);
        EXPECT_EQ(raised.className, "KestoEngine.KestoException");
        EXPECT_EQ(raised.message, "Texture 'Board' is not readable, the texture memory can not be accessed from "
                                  "scripts. You can make the texture readable in the Texture Import Settings.");
    }
    EXPECT_EQ(native->GetRawImageData()[0], 9);
    EXPECT_TRUE(texture->LoadImage(ManagedBytes(SmallPNG())));
}

TEST_F(TextureApiTest, ReadPixelsFillsTheTextureFromAClearedFrameUnlessScreenReadingIsForbidden)
{
    if (!OpenHeadlessGLDisplay(16, 16))
        GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    GfxDeviceGLES20* device = CreatePlainDeviceGLES20();
    ASSERT_NE(device, nullptr);
    ScriptTexture* texture = NewTexture(8, 8, kTexFormatARGB32, false);
    device->BeginFrame();
    const float clear[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    device->Clear(3, clear, 1.0f, 0);
    texture->ReadPixels(KestoEngine::Rect(0, 0, 8, 8), 0, 0);

    ForbidScreenRead();
    const RaisedException forbidden = CatchRaise([&] { texture->ReadPixels(KestoEngine::Rect(0, 0, 8, 8), 0, 0); });
    ResetScreenReadPermission();
    device->EndFrame();
    DestroyPlainDeviceGLES20(device);

    std::vector<ColorRGBA> pixels(64);
    ASSERT_TRUE(ScriptingObjectToTexture2D(texture)->GetPixels32Level(0, pixels.data()));
    for (const ColorRGBA& pixel : {pixels[0], pixels[63]})
    {
        EXPECT_EQ(pixel.r, 255);
        EXPECT_NEAR(pixel.g, 128, 1);
        EXPECT_EQ(pixel.b, 0);
    }
    EXPECT_EQ(forbidden.className, "System.Security.SecurityException");
    EXPECT_EQ(forbidden.message, "Reading from the screen is not allowed when you have used a downloaded texture "
                                 "without proper crossdomain.xml authorization");
}
