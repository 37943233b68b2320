#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Tests/Gfx/Metal/MetalDeviceFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

namespace
{
using BuiltinShadersMetalTest = MetalDeviceTest;

// The Metal texts of the engine's and the build's named shaders: each pass gets a vertex and a
// fragment program on the Metal device, and the GLSL texts are left to the OpenGL ES devices.
TEST_F(BuiltinShadersMetalTest, EveryBuiltinAndNamedShaderCompilesItsMetalPrograms)
{
    // The player's registration of the Metal device installs its program factory.
    RegisterGfxDeviceMetal();
    MadeObjects objects;
    std::vector<BuiltinShaderText> all = GetBuiltinShaderTexts();
    all.insert(all.end(), GetNamedShaderTexts().begin(), GetNamedShaderTexts().end());
    for (const BuiltinShaderText& builtin : all)
    {
        SCOPED_TRACE(builtin.fileName);
        Shader* shader = objects.Make<Shader>();
        ConsoleCapture console;
        ASSERT_TRUE(shader->ParseText(builtin.text));
        ASSERT_TRUE(shader->PrepareForDevice(Device())) << console.Text();
        EXPECT_EQ(shader->GetActiveSubShaderIndex(), 0) << console.Text();
        SubShader& subShader = shader->GetSubShader(0);
        for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
        {
            EXPECT_NE(subShader.GetPass(pass).GetProgramVariant(ShaderProgramStage::Vertex, 0), nullptr);
            EXPECT_NE(subShader.GetPass(pass).GetProgramVariant(ShaderProgramStage::Fragment, 0), nullptr);
        }
        shader->ReleaseDeviceObjects();
    }
}
} // namespace
