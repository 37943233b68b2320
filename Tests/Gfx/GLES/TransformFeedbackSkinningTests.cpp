#include "Kits/Host/HostFolders.h"
#include "Kits/Host/HostGLContext.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/BufferPoolGLES30.h"
#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/GLES3VBO.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"
#include "Runtime/Gfx/GLES/TFMethod.h"
#include "Runtime/Gfx/GLES/TransformFeedbackPrograms.h"
#include "Runtime/Gfx/GLES/TransformFeedbackSkinningInfo.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Gfx/SkinningRecord.h"
#include "Tests/Gfx/GLES/CountingEntryPointsGLES3.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace transform_feedback_skinning_tests
{
constexpr uint32_t kAllChannels = kSkinPositionBit | kSkinNormalBit | kSkinTangentBit;
constexpr GLenum kRasterizerDiscard = GL_RASTERIZER_DISCARD;
const std::string kTextFolder = KESTO_SKINNING_TEXTS;

// A small skinned mesh made in code: source vertices (position, then normal and tangent as
// present), skin records of the bones-per-vertex form, and bone matrices.
struct SkinFixture
{
    uint32_t channels = kAllChannels;
    int32_t bonesPerVertex = 2;
    int32_t vertexCount = 0;
    int32_t stride = 0;
    std::vector<float> vertices;
    std::vector<uint32_t> skin; // 1, 4 or 8 words per vertex
    std::vector<Matrix4x4f> bones;
};

// Rigid bones: a turn about a tilted axis and a shift, different for every bone.
std::vector<Matrix4x4f> MakeBones(int count, float phase)
{
    std::vector<Matrix4x4f> bones(static_cast<size_t>(count));
    for (int b = 0; b < count; ++b)
    {
        Vector3f axis(0.3f + 0.1f * b, 1.0f, 0.5f - 0.05f * b);
        axis = axis * (1.0f / std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z));
        bones[static_cast<size_t>(b)].SetTR(Vector3f(0.1f * b - phase, 0.5f * phase, -0.02f * b),
                                            AxisAngleToQuaternion(axis, 0.4f * b + phase));
    }
    return bones;
}

SkinFixture MakeFixture(int32_t bonesPerVertex, uint32_t channels, int boneCount, int vertexCount = 24)
{
    SkinFixture f;
    f.channels = channels;
    f.bonesPerVertex = bonesPerVertex;
    f.vertexCount = vertexCount;
    const bool normals = channels & kSkinNormalBit, tangents = channels & kSkinTangentBit;
    const int floats = 3 + (normals ? 3 : 0) + (tangents ? 4 : 0);
    f.stride = floats * 4;
    std::mt19937 random(1234u + static_cast<unsigned>(bonesPerVertex * 7 + floats));
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> bone(0, boneCount - 1);
    const auto direction = [&] {
        Vector3f d(unit(random), unit(random), unit(random) + 2.0f);
        return d * (1.0f / std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    };
    for (int v = 0; v < vertexCount; ++v)
    {
        f.vertices.insert(f.vertices.end(), {unit(random), unit(random), unit(random)});
        if (normals)
        {
            const Vector3f n = direction();
            f.vertices.insert(f.vertices.end(), {n.x, n.y, n.z});
        }
        if (tangents)
        {
            const Vector3f t = direction();
            f.vertices.insert(f.vertices.end(), {t.x, t.y, t.z, v % 2 == 0 ? 1.0f : -1.0f});
        }
        if (bonesPerVertex == 1)
        {
            f.skin.push_back(static_cast<uint32_t>(bone(random)));
            continue;
        }
        float weights[4] = {};
        float total = 0.0f;
        for (int b = 0; b < bonesPerVertex; ++b)
            total += weights[b] = (v % 5 == 0 && b > 0) ? 0.0f : 0.1f + 0.5f * (unit(random) + 1.0f);
        for (int b = 0; b < bonesPerVertex; ++b)
        {
            float w = weights[b] / total;
            uint32_t bits;
            std::memcpy(&bits, &w, 4);
            f.skin.push_back(bits);
        }
        for (int b = 0; b < bonesPerVertex; ++b)
            f.skin.push_back(static_cast<uint32_t>(bone(random)));
    }
    f.bones = MakeBones(boneCount, 0.25f);
    return f;
}

// The CPU skinning job of the device layer on the same input.
std::vector<float> SkinOnCPU(const SkinFixture& f)
{
    std::vector<float> out(f.vertices.size(), 0.0f);
    SkinningRecord record;
    record.bonesPerVertex = f.bonesPerVertex;
    record.influences = f.skin.data();
    record.boneCount = static_cast<int32_t>(f.bones.size());
    record.sourceVertices = f.vertices.data();
    record.destinationVertices = out.data();
    record.sourceStride = record.destinationStride = f.stride;
    record.hasNormals = (f.channels & kSkinNormalBit) != 0;
    record.hasTangents = (f.channels & kSkinTangentBit) != 0;
    record.normalOffset = 12;
    record.tangentOffset = record.hasNormals ? 24 : 12;
    record.vertexCount = f.vertexCount;
    record.boneMatrices = const_cast<Matrix4x4f*>(f.bones.data());
    SkinningJob(&record);
    return out;
}

void Normalize3(float* v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

// What the CPU gives, with normals and tangents normalised as the skinning shader does.
std::vector<float> ExpectedOutput(const SkinFixture& f)
{
    std::vector<float> expected = SkinOnCPU(f);
    const int floats = f.stride / 4;
    for (int v = 0; v < f.vertexCount; ++v)
    {
        float* vertex = expected.data() + static_cast<size_t>(v) * floats;
        if (f.channels & kSkinNormalBit)
        {
            Normalize3(vertex + 3);
            if (f.channels & kSkinTangentBit)
                Normalize3(vertex + 6);
        }
    }
    return expected;
}

// Test stand-ins for shader failures: a stage of choice reports failure through the dispatch.
enum class Failing
{
    None,
    Fragment,
    Vertex,
    Link
};
Failing g_Failing = Failing::None;

void FailingGetShaderiv(GLuint shader, GLenum name, GLint* value)
{
    GetRealGLESDispatch().GetShaderiv(shader, name, value);
    if (name != GL_COMPILE_STATUS)
        return;
    GLint type = 0;
    GetRealGLESDispatch().GetShaderiv(shader, GL_SHADER_TYPE, &type);
    if ((g_Failing == Failing::Fragment && type == GL_FRAGMENT_SHADER) ||
        (g_Failing == Failing::Vertex && type == GL_VERTEX_SHADER))
        *value = GL_FALSE;
}

void FailingGetShaderInfoLog(GLuint, GLsizei size, GLsizei* length, GLchar* log)
{
    // Longer than the 512 bytes the message carries.
    const std::string text(700, 'x');
    std::strncpy(log, text.c_str(), static_cast<size_t>(size));
    if (length != nullptr)
        *length = size - 1;
}

void FailingGetProgramiv(GLuint program, GLenum name, GLint* value)
{
    GetRealGLESDispatch().GetProgramiv(program, name, value);
    if (name == GL_LINK_STATUS && g_Failing == Failing::Link)
        *value = GL_FALSE;
}

void FailingGetProgramInfoLog(GLuint, GLsizei size, GLsizei* length, GLchar* log)
{
    std::strncpy(log, "forced link failure", static_cast<size_t>(size));
    if (length != nullptr)
        *length = 19;
}

// The 3.0 device on Mesa, started the player's way.
class TransformFeedbackSkinningTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ReleaseHostSurfaceGLES();
        SetHostUserDataFolder(dataFolder.Path());
        if (!OpenHeadlessGLDisplay(32, 32))
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        if (SelectRenderingAPIGLES() != 3)
            GTEST_SKIP() << "no OpenGL ES 3 context";
        RegisterGfxDeviceGLES30();
        savedCaps = std::make_unique<GraphicsCaps>(GetGraphicsCaps());
        {
            ConsoleCapture quiet;
            ASSERT_TRUE(StartGraphicsDevice());
        }
        device = dynamic_cast<GfxDeviceGLES30*>(GetCurrentGfxDevice());
        ASSERT_NE(device, nullptr);
        while (GetBufferPoolGLES30().GetFrame() < 2)
            GetBufferPoolGLES30().AdvanceFrame();
    }

    void TearDown() override
    {
        if (device != nullptr)
        {
            for (GPUSkinningInfo* info : records)
                device->DeleteGPUSkinningInfo(info);
            for (VBO* vbo : buffers)
                device->DeleteVBO(vbo);
            GetBufferPoolGLES30().DeleteAll();
            SetGLESDispatch(nullptr);
            DestroyGfxDeviceGLES20(device);
            SetCurrentGfxDevice(nullptr);
        }
        if (savedCaps != nullptr)
            GetGraphicsCaps() = *savedCaps;
        g_Failing = Failing::None;
        ResetGLExtensionStringCache();
        ReleaseHostSurfaceGLES();
        SetSelectedRenderingAPI(2);
        SetHostUserDataFolder("");
    }

    // A target buffer whose stream 0 holds vertexCount vertices of the fixture's layout.
    GLES3VBO* Target(const SkinFixture& f)
    {
        auto* vbo = dynamic_cast<GLES3VBO*>(device->CreateVBO());
        EXPECT_NE(vbo, nullptr);
        if (vbo == nullptr)
            return nullptr;
        buffers.push_back(vbo);
        vbo->PrepareAsFeedbackTarget();
        VertexBufferData data;
        data.channels[0] = ChannelInfo{0, 0, 0, 3};
        uint8_t offset = 12;
        if (f.channels & kSkinNormalBit)
        {
            data.channels[1] = ChannelInfo{0, offset, 0, 3};
            offset += 12;
        }
        if (f.channels & kSkinTangentBit)
            data.channels[5] = ChannelInfo{0, offset, 0, 4};
        data.streams[0] = StreamInfo{f.channels, 0, static_cast<uint8_t>(f.stride)};
        zeros.assign(f.vertices.size() * 4, 0);
        data.buffer = zeros.data();
        data.bufferSize = static_cast<uint32_t>(zeros.size());
        data.vertexCount = static_cast<uint32_t>(f.vertexCount);
        vbo->UploadVertices(data);
        const uint16_t indices[3] = {0, 1, 2};
        vbo->UploadIndices(indices, 3);
        return vbo;
    }

    // The renderer's sequence: create, setters, source data with force, bones, the pass.
    TransformFeedbackSkinningInfo* Record(const SkinFixture& f, GLES3VBO* target)
    {
        GPUSkinningInfo* info = device->CreateGPUSkinningInfo();
        EXPECT_NE(info, nullptr);
        if (info == nullptr)
            return nullptr;
        records.push_back(info);
        info->SetVertexCount(f.vertexCount);
        info->SetChannelMask(f.channels);
        info->SetStride(f.stride);
        info->SetDestVBO(target);
        info->SetBonesPerVertex(f.bonesPerVertex);
        device->UpdateSkinSourceData(info, f.vertices.data(), f.skin.data(), true);
        return static_cast<TransformFeedbackSkinningInfo*>(info);
    }

    void Forget(GPUSkinningInfo* info)
    {
        records.erase(std::find(records.begin(), records.end(), info));
        device->DeleteGPUSkinningInfo(info);
    }

    // Stream 0 of the target as the GPU left it, through a read mapping.
    static std::vector<float> ReadStream0(GLES3VBO& vbo, size_t floats)
    {
        const GLES3VBO::Stream& stream = vbo.GetStream(0);
        const DataBufferGLES30* buffer = stream.buffers[stream.current];
        std::vector<float> values(floats, -1000.0f);
        if (buffer == nullptr)
            return values;
        const GLESDispatch& gl = GetRealGLESDispatch();
        gl.BindBuffer(GL_COPY_READ_BUFFER, buffer->GetName());
        const void* mapped = GetGLESEntryPoints().MapBufferRange(GL_COPY_READ_BUFFER, 0,
                                                                 static_cast<GLsizeiptr>(floats * 4), GL_MAP_READ_BIT);
        if (mapped != nullptr)
            std::memcpy(values.data(), mapped, floats * 4);
        GetGLESEntryPoints().UnmapBuffer(GL_COPY_READ_BUFFER);
        gl.BindBuffer(GL_COPY_READ_BUFFER, 0);
        return values;
    }

    // Forces a bone method by the capability values, as a driver with fewer uniforms would.
    static void ForceMethod(TFMethod::Kind kind)
    {
        GraphicsCaps::GLES& gles = GetGraphicsCaps().gles;
        if (kind == TFMethod::kUniforms)
            return;
        gles.maxVertexUniforms = 0;
        gles.uniformBuffersForSkinning = kind == TFMethod::kUniformBuffer;
    }

    TemporaryDirectory dataFolder;
    std::unique_ptr<GraphicsCaps> savedCaps;
    GfxDeviceGLES30* device = nullptr;
    std::vector<GPUSkinningInfo*> records;
    std::vector<VBO*> buffers;
    std::vector<uint8_t> zeros;
};

// Every method and bones-per-vertex case writes, into stream 0, what the CPU skinning job
// computes for the same mesh (normals and tangents normalised, as the shader does).
TEST_F(TransformFeedbackSkinningTest, EachMethodWritesWhatTheCPUJobComputes)
{
    struct Case
    {
        TFMethod::Kind method;
        int32_t bonesPerVertex;
        uint32_t channels;
    };
    const Case cases[] = {
        {TFMethod::kUniforms, 2, kAllChannels},       {TFMethod::kUniformBuffer, 2, kAllChannels},
        {TFMethod::kTexture, 2, kAllChannels},        {TFMethod::kUniforms, 1, kAllChannels},
        {TFMethod::kUniformBuffer, 1, kAllChannels},  {TFMethod::kTexture, 1, kAllChannels},
        {TFMethod::kUniforms, 4, kAllChannels},       {TFMethod::kUniformBuffer, 4, kAllChannels},
        {TFMethod::kTexture, 4, kAllChannels},        {TFMethod::kUniforms, 2, kSkinPositionBit | kSkinNormalBit},
        {TFMethod::kUniforms, 4, kSkinPositionBit},
    };
    const GraphicsCaps mesaCaps = GetGraphicsCaps();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "method " << c.method << ", " << c.bonesPerVertex
                                        << " bones per vertex, channels " << c.channels);
        GetGraphicsCaps() = mesaCaps;
        ForceMethod(c.method);
        const SkinFixture f = MakeFixture(c.bonesPerVertex, c.channels, 5);
        GLES3VBO* target = Target(f);
        ASSERT_NE(target, nullptr);
        TransformFeedbackSkinningInfo* info = Record(f, target);
        ASSERT_NE(info, nullptr);
        device->UpdateSkinBonePoses(info, static_cast<int>(f.bones.size()), f.bones.data());
        ASSERT_NE(info->GetMethod(), nullptr);
        EXPECT_EQ(info->GetMethod()->GetKind(), c.method);
        ASSERT_NE(info->GetProgram(), nullptr);
        device->SkinOnGPU(info, true);
        EXPECT_EQ(GetGraphicsCaps().gles.hasTransformFeedbackSkinning, true);
        const std::vector<float> expected = ExpectedOutput(f);
        const std::vector<float> written = ReadStream0(*target, f.vertices.size());
        ASSERT_EQ(written.size(), expected.size());
        int mismatches = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            if (std::fabs(written[i] - expected[i]) > 1e-5f && ++mismatches <= 4)
                ADD_FAILURE() << "float " << i << ": GPU " << written[i] << ", CPU " << expected[i];
        EXPECT_EQ(mismatches, 0);
        EXPECT_EQ(GLES().GetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// The captured outputs follow the channels; with 1 bone per vertex there is no weights
// attribute and the pass reads the index as an integer.
TEST_F(TransformFeedbackSkinningTest, CapturedOutputsAndAttributesFollowChannelsAndBonesPerVertex)
{
    struct Case
    {
        int32_t bonesPerVertex;
        uint32_t channels;
        const char* varyings;
        const char* indexPointer;
        bool weights;
    };
    const Case cases[] = {
        {1, kAllChannels, "3, [out_pos, out_normal, out_tangent], 35980)", "1, 5124, 44, ", false},
        {2, kSkinPositionBit | kSkinTangentBit, "2, [out_pos, out_tangent], 35980)", "2, 5124, 44, ", true},
        {4, kSkinPositionBit, "1, [out_pos], 35980)", "4, 5124, 44, ", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.varyings);
        ReleaseSkinningPrograms();
        const SkinFixture f = MakeFixture(c.bonesPerVertex, c.channels, 3);
        GLES3VBO* target = Target(f);
        CountingGLESDispatch counter(&GetRealGLESDispatch());
        TransformFeedbackSkinningInfo* info = Record(f, target);
        device->UpdateSkinBonePoses(info, 3, f.bones.data());
        ASSERT_NE(info->GetProgram(), nullptr);
        bool varyings = false, integerIndices = false;
        for (const std::string& call : counter.Calls())
        {
            varyings |= call.rfind("glTransformFeedbackVaryings(", 0) == 0 && call.find(c.varyings) != std::string::npos;
            integerIndices |= call.rfind("glVertexAttribIPointer(", 0) == 0 && call.find(c.indexPointer) != std::string::npos;
        }
        EXPECT_TRUE(varyings);
        EXPECT_TRUE(integerIndices);
        EXPECT_EQ(info->GetProgram()->boneWeightsLocation >= 0, c.weights);
        EXPECT_GE(info->GetProgram()->boneIndicesLocation, 0);
        const std::string source = BuildTransformFeedbackVertexSource(c.channels, c.bonesPerVertex, 0, 8);
        EXPECT_EQ(source.find("in_boneWeights") != std::string::npos, c.weights);
        EXPECT_EQ(source.find("out_normal") != std::string::npos, (c.channels & kSkinNormalBit) != 0);
    }
}

// Bone counts round up to multiples of 8; the method follows the vertex uniforms, the uniform
// block size and the texture size; a new count rebuilds the vertex array and picks the
// program by its key, and records of one variant share a program.
TEST_F(TransformFeedbackSkinningTest, BoneCountsChooseTheMethodAndTheProgram)
{
    GraphicsCaps::GLES& gles = GetGraphicsCaps().gles;
    ASSERT_EQ(gles.maxVertexUniforms, 16384) << "Mesa's vertex uniform components";

    struct MethodCase
    {
        int32_t vertexUniforms, blockSize;
        bool uniformBuffers;
        int32_t bones;
        TFMethod::Kind expected;
    };
    const MethodCase methods[] = {
        {16384, 65536, true, 1360, TFMethod::kUniforms},
        {16384, 65536, true, 1368, TFMethod::kTexture}, // 65,536 / 48 = 1,365 bones per block
        {16384, 131072, true, 1368, TFMethod::kUniformBuffer},
        {1024, 65536, true, 80, TFMethod::kUniforms},
        {1024, 65536, true, 88, TFMethod::kUniformBuffer},
        {1024, 65536, false, 88, TFMethod::kTexture},
    };
    const GraphicsCaps::GLES saved = gles;
    for (const MethodCase& c : methods)
    {
        gles.maxVertexUniforms = c.vertexUniforms;
        gles.maxUniformBlockSize = c.blockSize;
        gles.uniformBuffersForSkinning = c.uniformBuffers;
        TFMethod* method = CreateTFMethodForBones(c.bones);
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->GetKind(), c.expected) << c.vertexUniforms << " components, " << c.bones << " bones";
        EXPECT_TRUE(method->CanHandle(c.bones));
        DestroyTFMethod(method);
    }
    gles = saved;

    // 21 bones: a count of 24 and 288 floats of rows, sent as 72 vectors.
    const SkinFixture f = MakeFixture(2, kAllChannels, 21);
    GLES3VBO* target = Target(f);
    TransformFeedbackSkinningInfo* first = Record(f, target);
    {
        CountingGLESDispatch counter(&GetRealGLESDispatch());
        device->UpdateSkinBonePoses(first, 21, f.bones.data());
        device->SkinOnGPU(first, true);
        EXPECT_EQ(first->GetBoneCount(), 24);
        ASSERT_NE(first->GetProgram(), nullptr);
        EXPECT_EQ(counter.CountOf("glUniform4fv(" + std::to_string(first->GetProgram()->bonesLocation) + ", 72, ptr)"), 1);
    }
    const TransformFeedbackProgram* program24 = first->GetProgram();
    const size_t programs = GetTransformFeedbackProgramCount();

    // A second record of the same variant shares the program.
    TransformFeedbackSkinningInfo* second = Record(f, Target(f));
    device->UpdateSkinBonePoses(second, 17, f.bones.data());
    EXPECT_EQ(second->GetProgram(), program24);
    EXPECT_EQ(GetTransformFeedbackProgramCount(), programs);

    // 30 bones: another multiple of 8, a new vertex array and another program; back to 24:
    // the first program again.
    std::vector<Matrix4x4f> more = MakeBones(30, 0.1f);
    {
        CountingGLESDispatch counter(&GetRealGLESDispatch());
        device->UpdateSkinBonePoses(first, 30, more.data());
        EXPECT_EQ(first->GetBoneCount(), 32);
        EXPECT_EQ(counter.CountOf("glDeleteVertexArrays("), 1);
        EXPECT_EQ(counter.CountOf("glGenVertexArrays("), 1);
    }
    EXPECT_NE(first->GetProgram(), program24);
    EXPECT_NE(first->GetVertexArray(), 0u);
    EXPECT_EQ(GetTransformFeedbackProgramCount(), programs + 1);
    {
        CountingGLESDispatch counter(&GetRealGLESDispatch());
        device->UpdateSkinBonePoses(first, 23, more.data());
        EXPECT_EQ(counter.CountOf("glCreateProgram("), 0);
    }
    EXPECT_EQ(first->GetProgram(), program24);
    // The same count again keeps the vertex array.
    const GLuint vertexArray = first->GetVertexArray();
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    device->UpdateSkinBonePoses(first, 24, more.data());
    EXPECT_EQ(counter.CountOf("glDeleteVertexArrays("), 0);
    EXPECT_EQ(first->GetVertexArray(), vertexArray);
}

// Passes queued without the flush flag wait; the flush runs them in key order between one
// enable and one disable of rasterizer discard, and a record queued twice runs once.
TEST_F(TransformFeedbackSkinningTest, QueuedPassesRunTogetherInKeyOrderAtTheFlush)
{
    const SkinFixture two = MakeFixture(2, kAllChannels, 5);
    const SkinFixture four = MakeFixture(4, kAllChannels, 5);
    std::vector<TransformFeedbackSkinningInfo*> queued;
    for (const SkinFixture* f : {&four, &two, &four, &two})
    {
        TransformFeedbackSkinningInfo* info = Record(*f, Target(*f));
        device->UpdateSkinBonePoses(info, 5, f->bones.data());
        ASSERT_NE(info->GetProgram(), nullptr);
        queued.push_back(info);
    }
    CountingGLESDispatch counter(&GetRealGLESDispatch());
    for (TransformFeedbackSkinningInfo* info : queued)
        device->SkinOnGPU(info, false);
    device->SkinOnGPU(queued[1], false);
    EXPECT_EQ(GetPendingSkinningCount(), 4u);
    EXPECT_EQ(counter.CountOf("glDrawArrays("), 0) << "nothing runs before the flush";

    // The last pass of the frame flushes.
    device->SkinOnGPU(queued[3], true);
    EXPECT_EQ(GetPendingSkinningCount(), 0u);
    EXPECT_EQ(counter.CountOf("glEnable(" + std::to_string(kRasterizerDiscard) + ")"), 1);
    EXPECT_EQ(counter.CountOf("glDisable(" + std::to_string(kRasterizerDiscard) + ")"), 1);
    EXPECT_EQ(counter.CountOf("glDrawArrays(0, 0, 24)"), 4);
    EXPECT_EQ(counter.CountOf("glBeginTransformFeedback(0)"), 4);

    // Order: program name first, then feedback object.
    std::vector<std::pair<GLuint, GLuint>> order;
    for (const std::string& call : counter.Calls())
    {
        unsigned target = 0, name = 0;
        if (std::sscanf(call.c_str(), "glBindTransformFeedback(%u, %u)", &target, &name) == 2 && name != 0)
            for (TransformFeedbackSkinningInfo* info : queued)
                if (info->GetFeedbackObject() == name)
                    order.emplace_back(info->GetProgram()->program, name);
    }
    ASSERT_EQ(order.size(), 4u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    const std::vector<std::string>& calls = counter.Calls();
    const auto enable = std::find(calls.begin(), calls.end(), "glEnable(" + std::to_string(kRasterizerDiscard) + ")");
    const auto disable = std::find(calls.begin(), calls.end(), "glDisable(" + std::to_string(kRasterizerDiscard) + ")");
    const auto firstDraw = std::find(calls.begin(), calls.end(), "glDrawArrays(0, 0, 24)");
    EXPECT_TRUE(enable < firstDraw && firstDraw < disable);
    EXPECT_EQ(calls.back(), "glBindTransformFeedback(" + std::to_string(GL_TRANSFORM_FEEDBACK) + ", 0)");

    // A deleted record leaves the queue.
    device->SkinOnGPU(queued[0], false);
    Forget(queued[0]);
    EXPECT_EQ(GetPendingSkinningCount(), 0u);
}

// The texture method takes its three textures in turn; the uniform-buffer method gives its pool
// buffer back after each pass.
TEST_F(TransformFeedbackSkinningTest, TexturesCycleAndUniformBuffersGoBackToThePool)
{
    const GraphicsCaps mesaCaps = GetGraphicsCaps();
    const SkinFixture f = MakeFixture(2, kAllChannels, 5);

    ForceMethod(TFMethod::kTexture);
    TransformFeedbackSkinningInfo* textured = Record(f, Target(f));
    device->UpdateSkinBonePoses(textured, 5, f.bones.data());
    auto* texture = dynamic_cast<TextureTFMethod*>(textured->GetMethod());
    ASSERT_NE(texture, nullptr);
    for (int pass = 0; pass < 4; ++pass)
    {
        const int current = texture->GetCurrent();
        EXPECT_EQ(current, pass % 3);
        CountingGLESDispatch counter(&GetRealGLESDispatch());
        device->UpdateSkinBonePoses(textured, 5, f.bones.data());
        device->SkinOnGPU(textured, true);
        const std::string bind = "glBindTexture(" + std::to_string(GL_TEXTURE_2D) + ", " +
                                 std::to_string(texture->GetTexture(current)) + ")";
        EXPECT_EQ(counter.CountOf(bind), 2) << "upload and pass";
        // The first upload into each texture specifies its storage (texture 0's was the bone
        // update before the loop), later ones rewrite it.
        EXPECT_EQ(counter.CountOf("glTexImage2D("), pass == 1 || pass == 2 ? 1 : 0) << pass;
        EXPECT_EQ(counter.CountOf("glTexSubImage2D("), pass == 1 || pass == 2 ? 0 : 1) << pass;
        EXPECT_EQ(texture->GetAllocatedHeight(current), 8);
    }

    GetGraphicsCaps() = mesaCaps;
    ForceMethod(TFMethod::kUniformBuffer);
    CountingEntryPointsGLES3 entries;
    TransformFeedbackSkinningInfo* buffered = Record(f, Target(f));
    device->UpdateSkinBonePoses(buffered, 5, f.bones.data());
    auto* uniformBuffer = dynamic_cast<UniformBufferTFMethod*>(buffered->GetMethod());
    ASSERT_NE(uniformBuffer, nullptr);
    for (int pass = 0; pass < 2; ++pass)
    {
        device->UpdateSkinBonePoses(buffered, 5, f.bones.data());
        ASSERT_NE(uniformBuffer->GetBuffer(), nullptr);
        EXPECT_EQ(uniformBuffer->GetBuffer()->GetBinding(), kDataBufferDynamicUniforms);
        const GLuint name = uniformBuffer->GetBuffer()->GetName();
        const size_t pending = GetBufferPoolGLES30().GetPending().size();
        CountingGLESDispatch counter(&GetRealGLESDispatch());
        device->SkinOnGPU(buffered, true);
        EXPECT_EQ(uniformBuffer->GetBuffer(), nullptr);
        EXPECT_EQ(GetBufferPoolGLES30().GetPending().size(), pending + 1);
        EXPECT_EQ(GetBufferPoolGLES30().GetPending().back()->GetName(), name);
        EXPECT_EQ(counter.CountOf("glBindBufferBase(" + std::to_string(GL_UNIFORM_BUFFER) + ", 0, " +
                                  std::to_string(name) + ")"),
                  1);
    }
}

// A failed stage prints its message with at most 512 bytes of the log, caches nothing, queues
// nothing, and the next bone update tries again.
TEST_F(TransformFeedbackSkinningTest, ShaderFailuresArePrintedAndTriedAgain)
{
    struct Case
    {
        Failing stage;
        const char* message;
    };
    const Case cases[] = {
        {Failing::Fragment, "ERROR: Unable to compile Transform Feedback fragment shader!\n Error log:\n"},
        {Failing::Vertex, "ERROR: Unable to compile Transform Feedback vertex shader!\n Error log:\n"},
        {Failing::Link, "ERROR: Unable to link Transform Feedback shader! Error: \nforced link failure"},
    };
    GLESDispatch failing = GetRealGLESDispatch();
    failing.GetShaderiv = &FailingGetShaderiv;
    failing.GetShaderInfoLog = &FailingGetShaderInfoLog;
    failing.GetProgramiv = &FailingGetProgramiv;
    failing.GetProgramInfoLog = &FailingGetProgramInfoLog;
    const SkinFixture f = MakeFixture(2, kAllChannels, 5);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        ReleaseSkinningPrograms();
        g_Failing = c.stage;
        SetGLESDispatch(&failing);
        TransformFeedbackSkinningInfo* info = Record(f, Target(f));
        {
            ConsoleCapture capture;
            device->UpdateSkinBonePoses(info, 5, f.bones.data());
            const std::string text = capture.Text();
            EXPECT_EQ(text.rfind(c.message, 0), 0u) << text;
            if (c.stage != Failing::Link)
            {
                EXPECT_EQ(text.size(), std::strlen(c.message) + 511) << "511 characters of the log";
            }
        }
        EXPECT_EQ(GetTransformFeedbackProgramCount(), 0u);
        EXPECT_EQ(info->GetProgram(), nullptr);
        EXPECT_EQ(info->GetVertexArray(), 0u);
        device->SkinOnGPU(info, false);
        EXPECT_EQ(GetPendingSkinningCount(), 0u);

        SetGLESDispatch(nullptr);
        g_Failing = Failing::None;
        ConsoleCapture quiet;
        device->UpdateSkinBonePoses(info, 5, f.bones.data());
        EXPECT_NE(info->GetProgram(), nullptr);
        EXPECT_NE(info->GetVertexArray(), 0u);
        EXPECT_EQ(GetTransformFeedbackProgramCount(), 1u);
        EXPECT_TRUE(quiet.Text().empty()) << quiet.Text();
    }
}

// Bone indices from mesh files at or past the bone count (or below 0) take the last bone; the
// count given later clamps again.
TEST_F(TransformFeedbackSkinningTest, BoneIndicesOutsideTheBonesTakeTheLastBone)
{
    SkinFixture f = MakeFixture(2, kAllChannels, 5);
    SkinFixture clamped = f;
    for (size_t v = 0; v < static_cast<size_t>(f.vertexCount); v += 3)
    {
        f.skin[v * 4 + 2] = v % 2 == 0 ? 40u : static_cast<uint32_t>(-3);
        clamped.skin[v * 4 + 2] = 4u;
    }
    GLES3VBO* target = Target(f);
    TransformFeedbackSkinningInfo* info = Record(f, target);
    // First more bones than the data uses wrongly, then the real five.
    const std::vector<Matrix4x4f> many = MakeBones(41, 0.25f);
    device->UpdateSkinBonePoses(info, 41, many.data());
    device->UpdateSkinBonePoses(info, 5, f.bones.data());
    device->SkinOnGPU(info, true);
    const std::vector<float> expected = ExpectedOutput(clamped);
    const std::vector<float> written = ReadStream0(*target, f.vertices.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR(written[i], expected[i], 1e-5f) << "float " << i;
}

// The generated vertex texts equal the stored ones; the shared fragment text is fixed.
// KESTO_WRITE_SKINNING_TEXTS=1 writes them anew after a deliberate change (read the diff).
TEST(TransformFeedbackSkinningTexts, GeneratedTextsEqualTheStoredOnes)
{
    const bool write = std::getenv("KESTO_WRITE_SKINNING_TEXTS") != nullptr;
    const char* methods[] = {"uniforms", "uniformbuffer", "texture"};
    struct Layout
    {
        uint32_t channels;
        const char* name;
    };
    const Layout layouts[] = {{kAllChannels, "pnt"}, {kSkinPositionBit | kSkinTangentBit, "pt"}};
    for (int method = 0; method < 3; ++method)
        for (int bones : {1, 2, 4})
            for (const Layout& layout : layouts)
            {
                if (layout.channels != kAllChannels && method != 0)
                    continue;
                const std::string name =
                    std::string(methods[method]) + "_" + std::to_string(bones) + "_" + layout.name + ".vert";
                const std::string text = BuildTransformFeedbackVertexSource(layout.channels, bones, method, 24);
                const std::string path = kTextFolder + "/" + name;
                if (write)
                {
                    std::ofstream(path, std::ios::binary) << text;
                    continue;
                }
                std::ifstream file(path, std::ios::binary);
                std::ostringstream stored;
                stored << file.rdbuf();
                EXPECT_EQ(text, stored.str()) << name;
            }
    const std::string fragment = GetTransformFeedbackFragmentSource();
    EXPECT_EQ(fragment.size(), 111u);
    EXPECT_EQ(fragment, "#version 300 es\n\nprecision lowp float;\nout vec4 outcol;\nvoid main(void) { outcol = "
                        "vec4(1.0, 1.0, 1.0, 1.0); }\n");
    EXPECT_EQ(TransformFeedbackProgramKey(0x23, 4, 2, 24), 0x23u + 4u * 65536u + 2u * 524288u + 24ull * 33554432u);
}

// Without the capability the 3.0 device makes no record; the 2.0 device never does.
TEST_F(TransformFeedbackSkinningTest, NoRecordWithoutTheCapabilityOrOnTheGLES20Device)
{
    GetGraphicsCaps().gles.hasTransformFeedbackSkinning = false;
    EXPECT_EQ(device->CreateGPUSkinningInfo(), nullptr);
    GetGraphicsCaps().gles.hasTransformFeedbackSkinning = true;
    GPUSkinningInfo* info = device->CreateGPUSkinningInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetBonesPerVertex(), 4);
    device->DeleteGPUSkinningInfo(info);
    GfxDeviceGLES20& plain = *device;
    EXPECT_EQ(plain.GfxDeviceGLES20::CreateGPUSkinningInfo(), nullptr);
}
} // namespace transform_feedback_skinning_tests
