// What each draw of the Metal device writes of the transforms: the derived matrices a program
// declares, the normal matrix with uniform scale, texture matrices by generation mode, property
// overrides for one draw, and the cached texture bindings.
#include "Kits/Metal/MetalBuffer.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Tests/Gfx/Metal/MetalDrawFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>
#include <utility>

namespace TransformsMetalTests
{
class MetalTransformTest : public MetalDrawTest
{
protected:
    // Binds the test programs with a vertex table of the given matrices (name, byte offset) in
    // a buffer of the given size.
    void BindVertexMatrices(const std::vector<std::pair<const char*, int>>& matrices, int bufferSize,
                            const std::vector<std::pair<const char*, int>>& vectors = {})
    {
        BindProgramPass();
        m_Table = std::make_unique<GpuProgramParamTable>();
        m_Table->AddConstantBuffer("$Globals", bufferSize);
        for (const auto& [name, offset] : matrices)
            m_Table->AddMatrixParam(offset, 0, name, 4, 4, 0, nullptr);
        for (const auto& [name, offset] : vectors)
            m_Table->AddVectorParam(offset, 0, 4, name, 0, nullptr);
        m_Table->Finalize();
        GpuProgram* programs[kShaderTypeCount] = {nullptr, m_Vertex.get(), m_Fragment.get()};
        GpuProgramParamTable* tables[kShaderTypeCount] = {nullptr, m_Table.get(), &m_FragmentTable};
        GraphicsHelper::SetShaders(programs, tables, nullptr);
    }

    void Draw()
    {
        if (!m_Mesh)
        {
            m_MeshData = std::make_unique<QuadMeshFixture>(1, true);
            m_Mesh = &UploadMesh(*m_MeshData);
        }
        m_Mesh->DrawIndexRange(PositionAndColorInputs(), 0, 4, GfxPrimitiveType::Quads, 0, 4);
    }

    // The vertex constants the last draw was given.
    const uint8_t* LastVertexConstants() const
    {
        const MTLCommandRecord* found = nullptr;
        for (const MTLCommandRecord& record : CurrentRecords())
            if (record.kind == MTLCommandKind::SetVertexBuffer && record.index == 0)
                found = &record;
        if (found == nullptr)
            return nullptr;
        return static_cast<const uint8_t*>(static_cast<const MTLBuffer*>(found->object)->contents()) + found->offset;
    }

    static Matrix4x4f MatrixAt(const uint8_t* constants, int offset)
    {
        Matrix4x4f matrix;
        std::memcpy(matrix.m_Data, constants + offset, 64);
        return matrix;
    }

    static void ExpectNear(const Matrix4x4f& actual, const Matrix4x4f& expected, const char* name)
    {
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-5f) << name << " element " << i;
    }

    std::unique_ptr<GpuProgramParamTable> m_Table;
    std::unique_ptr<QuadMeshFixture> m_MeshData;
    MetalVBO* m_Mesh = nullptr;
};

Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(x, y, z));
    return matrix;
}

TEST_F(MetalTransformTest, OnlyTheMatricesAProgramDeclaresAreWritten)
{
    BeginShellFrame();
    Matrix4x4f projection;
    projection.SetOrtho(-2, 2, -1, 1, 0.5f, 10.0f);
    Device().SetProjectionMatrix(projection);
    Device().SetViewMatrix(Translation(0, 0, -3));
    Device().SetWorldMatrix(Translation(1, 2, 0));
    BindVertexMatrices({{"glstate_matrix_mvp", 0}, {"_Object2World", 128}}, 192);
    // Bytes no parameter declares keep what they held.
    std::memset(Device().GetConstantBuffer().StageData(1) + 64, 0xCD, 64);
    Draw();
    const uint8_t* constants = LastVertexConstants();
    ASSERT_NE(constants, nullptr);
    Matrix4x4f device = projection;
    GfxDevice::MakeDeviceProjection(device, false, false);
    ExpectNear(MatrixAt(constants, 0), device * Translation(0, 0, -3) * Translation(1, 2, 0), "mvp");
    ExpectNear(MatrixAt(constants, 128), Translation(1, 2, 0), "object to world");
    for (int i = 64; i < 128; ++i)
        ASSERT_EQ(constants[i], 0xCD) << i;
    // Metal's depth runs from 0 to w.
    EXPECT_FLOAT_EQ(Device().GetDeviceProjectionMatrix()[10], device[10]);
    EXPECT_FLOAT_EQ(Device().GetProjectionMatrix()[10], projection[10]);

    // A new view leaves the world matrix at the identity.
    Device().SetViewMatrix(Translation(0, 0, -5));
    Draw();
    ExpectNear(MatrixAt(LastVertexConstants(), 128), Matrix4x4f(), "world after a new view");
    ExpectNear(MatrixAt(LastVertexConstants(), 0), device * Translation(0, 0, -5), "mvp of the view alone");
    EndShellFrame();
}

TEST_F(MetalTransformTest, UniformScaleIsTakenOutOfTheNormalMatrixAndTheInverses)
{
    BeginShellFrame();
    BindVertexMatrices({{"_glesNormalMatrix", 0}, {"_World2Object", 64}, {"glstate_matrix_invtrans_modelview0", 128},
                        {"glstate_matrix_transpose_modelview0", 192}},
                       256);
    Device().SetViewMatrix(Translation(0, 0, -4));
    // A quarter turn about z, twice the size, moved along x.
    const float half = std::sqrt(0.5f);
    Matrix4x4f world;
    world.SetTRS(Vector3f(3, 0, 0), Quaternionf(0, 0, half, half), Vector3f(2, 2, 2));
    Device().SetWorldMatrix(world);
    Device().SetWorldTransformType(1, false);
    Device().SetBuiltinScale(0.5f);
    Draw();
    const uint8_t* constants = LastVertexConstants();
    ASSERT_NE(constants, nullptr);
    const Matrix4x4f worldView = Translation(0, 0, -4) * world;
    Matrix4x4f normal = worldView;
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
        normal[i] *= 0.5f;
    normal[12] = normal[13] = normal[14] = 0.0f;
    ExpectNear(MatrixAt(constants, 0), normal, "normal matrix");
    EXPECT_NEAR(MatrixAt(constants, 0)[1], 1.0f, 1e-5f) << "the rotation alone";
    Matrix4x4f rotation;
    rotation.SetTRS(Vector3f(3, 0, 0), Quaternionf(0, 0, half, half), Vector3f(1, 1, 1));
    Matrix4x4f inverse;
    Matrix4x4f::InvertAffine(rotation, inverse);
    ExpectNear(MatrixAt(constants, 64), inverse, "world to object");
    Matrix4x4f rotationView = Translation(0, 0, -4) * rotation, invTrans;
    Matrix4x4f::InvertAffine(rotationView, invTrans);
    ExpectNear(MatrixAt(constants, 128), invTrans.Transpose(), "inverse transpose of the model-view");
    Matrix4x4f transposed = worldView;
    ExpectNear(MatrixAt(constants, 192), transposed.Transpose(), "transposed model-view");
    EndShellFrame();
}

TEST_F(MetalTransformTest, TextureMatricesFollowTheGenerationMode)
{
    BeginShellFrame();
    BindVertexMatrices({{"glstate_matrix_texture0", 0}, {"glstate_matrix_texture1", 64}, {"glstate_matrix_texture2", 128},
                        {"glstate_matrix_texture3", 192}, {"glstate_matrix_texture4", 256}, {"glstate_matrix_texture5", 320}},
                       384);
    // Poisoned, so that a matrix not written shows.
    std::memset(Device().GetConstantBuffer().StageData(1), 0xCD, 384);
    const Matrix4x4f view = Translation(0, 1, 0);
    Device().SetViewMatrix(view);
    const Matrix4x4f own = Translation(5, 6, 7);
    const struct
    {
        int mode;
        bool identity;
        Matrix4x4f expected;
    } stages[] = {
        {0, false, own}, {0, true, Matrix4x4f()}, {3, false, own * view}, {7, false, Matrix4x4f()},
    };
    for (int stage = 0; stage < 4; ++stage)
        Device().SetTextureTransform(stage, TextureDimension::Tex2D, stages[stage].mode, stages[stage].identity, own.m_Data);
    ConsoleCapture console;
    Draw();
    const uint8_t* constants = LastVertexConstants();
    ASSERT_NE(constants, nullptr);
    for (int stage = 0; stage < 4; ++stage)
        ExpectNear(MatrixAt(constants, 64 * stage), stages[stage].expected, ("stage " + std::to_string(stage)).c_str());
    EXPECT_TRUE(console.Contains("Unknown TexGen mode 7")) << console.Text();
    // Stages past the ones the pass set up read the identity.
    ExpectNear(MatrixAt(constants, 256), Matrix4x4f(), "stage 4");
    ExpectNear(MatrixAt(constants, 320), Matrix4x4f(), "stage 5");
    EndShellFrame();
}

TEST_F(MetalTransformTest, PropertyOverridesApplyToOneDrawOnly)
{
    BeginShellFrame();
    BindVertexMatrices({{"glstate_matrix_mvp", 0}}, 96, {{"_Tint", 64}, {"_Offset", 80}});
    const float values[2][4] = {{0.25f, 0.5f, 0.75f, 1.0f}, {9.0f, 8.0f, 7.0f, 6.0f}};
    const uint32_t descriptors[] = {
        static_cast<uint32_t>(FastPropertyName::FromString("_Tint")), 1u << 8 | 4, 0,
        static_cast<uint32_t>(FastPropertyName::FromString("_Offset")), 1u << 8 | 1, 1,
        static_cast<uint32_t>(FastPropertyName::FromString("_NotInTheProgram")), 1u << 8 | 4, 0,
    };
    MaterialPropertyBlock block;
    block.values = values;
    block.valueCount = 2;
    block.descriptors = descriptors;
    block.descriptorCount = 9;
    Device().SetMaterialProperties(block);
    Draw();
    float tint[4], offset[4];
    std::memcpy(tint, LastVertexConstants() + 64, 16);
    std::memcpy(offset, LastVertexConstants() + 80, 16);
    EXPECT_EQ(std::vector<float>(tint, tint + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(std::vector<float>(offset, offset + 4), (std::vector<float>{9.0f, 0.0f, 0.0f, 0.0f}))
        << "a vector of fewer than four columns is (x, 0, 0, 0)";
    EXPECT_EQ(Device().GetPropertyOverrideDescriptorCount(), 0u);

    // The next draw writes into a copy of the block, where the pass's own values stand again.
    BindVertexMatrices({{"glstate_matrix_mvp", 0}}, 96, {{"_Tint", 64}, {"_Offset", 80}});
    Draw();
    std::memcpy(tint, LastVertexConstants() + 64, 16);
    EXPECT_EQ(std::vector<float>(tint, tint + 4), (std::vector<float>{0, 0, 0, 0}));
    EndShellFrame();
}

TEST_F(MetalTransformTest, TexturesBindOnceUntilTheStateIsInvalidatedAndUnknownOnesNever)
{
    const uint8_t texel[4] = {255, 0, 0, 255};
    Device().UploadTexture2D(7, TextureDimension::Tex2D, texel, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0);
    BeginShellFrame();
    const auto bindings = [&] { return Records(MTLCommandKind::SetFragmentTexture).size(); };
    Device().SetTexture(2, 0, 0, 7, TextureDimension::Tex2D, 0.0f);
    Device().SetTexture(2, 0, 0, 7, TextureDimension::Tex2D, 0.0f);
    EXPECT_EQ(bindings(), 1u);
    Device().InvalidateState();
    Device().SetTexture(2, 0, 0, 7, TextureDimension::Tex2D, 0.0f);
    EXPECT_EQ(bindings(), 2u);
    // An unknown texture binds nothing and is tried again the next time.
    for (int i = 0; i < 2; ++i)
        Device().SetTexture(2, 1, 1, 99, TextureDimension::Tex2D, 0.0f);
    EXPECT_EQ(bindings(), 2u);
    EXPECT_EQ(Device().GetBoundTexture(2, 1), -1);
    Device().UploadTexture2D(99, TextureDimension::Tex2D, texel, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0);
    Device().SetTexture(2, 1, 1, 99, TextureDimension::Tex2D, 0.0f);
    EXPECT_EQ(bindings(), 3u);
    EndShellFrame();
}
} // namespace TransformsMetalTests
