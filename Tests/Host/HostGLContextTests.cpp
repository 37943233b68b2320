#include "Kits/Host/HostGLContext.h"
#include "Kits/Host/HostPNGWriter.h"
#include "Tests/Support/HeadlessGLES.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

namespace
{
class HostGLContextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (HostGLDisplayMissing())
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
    }
    void TearDown() override { HostGLSetRefusedContextVersion(0); }
};

TEST_F(HostGLContextTest, ContextsOfBothVersionsAndRefusal)
{
    for (int version : {2, 3})
    {
        HostGLContext* context = HostGLCreateContext(version, nullptr);
        ASSERT_NE(context, nullptr) << version << ": " << HostGLLastError();
        EXPECT_EQ(HostGLContextVersion(context), version);
        HostGLDestroyContext(context);
    }
    HostGLSetRefusedContextVersion(3);
    EXPECT_EQ(HostGLCreateContext(3, nullptr), nullptr);
    EXPECT_NE(HostGLLastError().find("refused"), std::string::npos);
    EXPECT_EQ(HostGLCreateContext(4, nullptr), nullptr);
}

TEST_F(HostGLContextTest, CurrentContextIsPerThread)
{
    HostGLContext* context = HostGLCreateContext(2, nullptr);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(HostGLMakeCurrent(context));
    EXPECT_EQ(HostGLCurrentContext(), context);
    HostGLContext* seenByOtherThread = context;
    std::thread([&] { seenByOtherThread = HostGLCurrentContext(); }).join();
    EXPECT_EQ(seenByOtherThread, nullptr);
    HostGLDestroyContext(context);
    EXPECT_EQ(HostGLCurrentContext(), nullptr);
}

TEST_F(HostGLContextTest, BackBufferIsCompleteAndReadsBackFromTheTop)
{
    HostGLContext* context = HostGLCreateContext(2, nullptr);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(HostGLMakeCurrent(context));
    HostGLBackBuffer buffer;
    EXPECT_FALSE(HostGLCreateBackBuffer(buffer, 0, 4));
    ASSERT_TRUE(HostGLCreateBackBuffer(buffer, 4, 2));
    glBindFramebuffer(GL_FRAMEBUFFER, buffer.framebuffer);
    GLint depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_EQ(depthBits, 24);
    EXPECT_EQ(stencilBits, 8);
    // Bottom row green, top row blue.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 1);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 1, 4, 1);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(HostGLPresentBackBuffer(buffer));
    const HostGLFrame& frame = HostGLLastPresentedFrame();
    ASSERT_EQ(frame.pixels.size(), 4u * 2 * 4);
    EXPECT_EQ(frame.pixels[1], 255) << "first row is the bottom row";
    EXPECT_EQ(frame.pixels[16 + 2], 255);

    // A program that wants no frame keeps none, and presenting still succeeds.
    HostGLSetKeepPresentedFrames(false);
    EXPECT_TRUE(HostGLPresentBackBuffer(buffer));
    EXPECT_TRUE(HostGLLastPresentedFrame().pixels.empty());
    HostGLSetKeepPresentedFrames(true);
    ASSERT_TRUE(HostGLPresentBackBuffer(buffer));
    EXPECT_EQ(HostGLLastPresentedFrame().pixels.size(), 4u * 2 * 4);
    HostGLDestroyBackBuffer(buffer);
    EXPECT_EQ(buffer.framebuffer, 0u);
    HostGLDestroyContext(context);
}

TEST(HostPNGWriter, WritesAFileAndRefusesBadInput)
{
    const std::string path = "/tmp/kesto-host-png-" + std::to_string(getpid()) + ".png";
    const uint8_t pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    std::string error;
    ASSERT_TRUE(HostWritePNG(path, 2, 2, pixels, error)) << error;
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
    std::fclose(file);
    std::remove(path.c_str());
    EXPECT_EQ(signature[0], 0x89);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(signature) + 1, 3), "PNG");

    EXPECT_FALSE(HostWritePNG(path, 0, 2, pixels, error));
    EXPECT_FALSE(HostWritePNG(path, 2, 2, nullptr, error));
    EXPECT_FALSE(HostWritePNG("/nonexistent-folder/x.png", 2, 2, pixels, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}
} // namespace
