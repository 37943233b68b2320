#include "Runtime/Gfx/GLES/TFMethod.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/BufferPoolGLES30.h"
#include "Runtime/Gfx/GLES/DataBufferGLES30.h"
#include "Runtime/Gfx/GLES/DeviceStateGLES.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <algorithm>
#include <new>

namespace tf_method
{
constexpr int32_t kBytesPerBone = 48;
// Vertex uniform vectors the skinning shader needs besides its bone rows.
constexpr int32_t kOtherUniformVectors = 10;
// Write, invalidate the whole buffer: a pool buffer is never one the GPU may still read.
constexpr GLbitfield kMapWriteInvalidateBuffer = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;

// Rows staged for the uniform-buffer (without mapping) and texture methods; only the thread
// that owns the context skins, so one vector each serves every record.
std::vector<float>& UniformBufferStaging()
{
    static std::vector<float> rows;
    return rows;
}

std::vector<float>& TextureStaging()
{
    static std::vector<float> rows;
    return rows;
}

// Unit 0 made active through the device's cache; its 2D binding is about to change behind the
// cache, which therefore forgets it, so the next draw's texture reaches GL again.
void TakeTextureUnitZero()
{
    DeviceStateGLES* state = GetCurrentDeviceStateGLES();
    if (state == nullptr)
    {
        GLES().ActiveTexture(GL_TEXTURE0);
        return;
    }
    if (state->activeTextureUnit != 0)
    {
        GLES().ActiveTexture(GL_TEXTURE0);
        state->activeTextureUnit = 0;
    }
    state->textureUnits[0].textureName = -1;
}

template <typename Method>
TFMethod* NewMethod()
{
    void* memory = MemoryAllocate(sizeof(Method), alignof(Method), kMemGfxDevice, 0, __FILE__, __LINE__);
    return memory != nullptr ? new (memory) Method() : nullptr;
}

bool UniformsHold(int32_t boneCount)
{
    return boneCount < (GetGraphicsCaps().gles.maxVertexUniforms / 4 - kOtherUniformVectors) / 3;
}

bool UniformBlockHolds(int32_t boneCount)
{
    const GraphicsCaps::GLES& gles = GetGraphicsCaps().gles;
    return gles.uniformBuffersForSkinning && gles.maxUniformBlockSize / kBytesPerBone >= boneCount;
}
} // namespace tf_method

float* UniformTFMethod::ReserveBones(int32_t floatCount)
{
    m_Rows.resize(static_cast<size_t>(std::max(floatCount, 0)));
    return m_Rows.data();
}

void UniformTFMethod::BindBones(GLint location)
{
    GLES().Uniform4fv(location, static_cast<GLsizei>(m_Rows.size() / 4), m_Rows.data());
}

bool UniformTFMethod::CanHandle(int32_t boneCount) const
{
    return tf_method::UniformsHold(boneCount);
}

UniformBufferTFMethod::~UniformBufferTFMethod()
{
    if (m_Buffer != nullptr && m_Mapped)
        m_Buffer->Unmap();
    ReleaseDataBufferGLES30(m_Buffer);
}

float* UniformBufferTFMethod::ReserveBones(int32_t floatCount)
{
    floatCount = std::max(floatCount, 0);
    if (m_Buffer != nullptr && m_Mapped)
        m_Buffer->Unmap();
    ReleaseDataBufferGLES30(m_Buffer);
    m_Mapped = false;
    m_Size = floatCount * static_cast<int32_t>(sizeof(float));
    m_Buffer = GetBufferPoolGLES30().Acquire(m_Size, kDataBufferDynamicUniforms);
    if (GetGraphicsCaps().gles.hasBufferRangeMapping && m_Buffer != nullptr && m_Size > 0)
        if (void* mapped = m_Buffer->Map(0, m_Size, tf_method::kMapWriteInvalidateBuffer))
        {
            m_Mapped = true;
            return static_cast<float*>(mapped);
        }
    // Without a mapping (or when GL refused one) the rows are staged and written at upload.
    std::vector<float>& staging = tf_method::UniformBufferStaging();
    if (staging.size() < static_cast<size_t>(floatCount))
        staging.resize(static_cast<size_t>(floatCount));
    return staging.data();
}

void UniformBufferTFMethod::UploadBones()
{
    if (m_Buffer == nullptr)
        return;
    if (m_Mapped)
    {
        m_Buffer->Unmap();
        m_Mapped = false;
    }
    else if (m_Size > 0)
        m_Buffer->Update(0, m_Size, tf_method::UniformBufferStaging().data());
}

void UniformBufferTFMethod::BindBones(GLint)
{
    if (auto bindBase = reinterpret_cast<void (*)(GLenum, GLuint, GLuint)>(GetGLESEntryPoints().BindBufferBase))
        bindBase(GL_UNIFORM_BUFFER, 0, m_Buffer != nullptr ? m_Buffer->GetName() : 0);
}

void UniformBufferTFMethod::AfterSkinning()
{
    if (m_Buffer == nullptr)
        return;
    m_Buffer->MarkUsedByGPU();
    ReleaseDataBufferGLES30(m_Buffer);
}

bool UniformBufferTFMethod::CanHandle(int32_t boneCount) const
{
    return tf_method::UniformBlockHolds(boneCount);
}

TextureTFMethod::TextureTFMethod() : TFMethod(kTexture)
{
    GLES().GenTextures(kTextureCount, m_Textures);
}

TextureTFMethod::~TextureTFMethod()
{
    GLES().DeleteTextures(kTextureCount, m_Textures);
}

float* TextureTFMethod::ReserveBones(int32_t floatCount)
{
    floatCount = std::max(floatCount, 0);
    m_Rows = floatCount / 12;
    std::vector<float>& staging = tf_method::TextureStaging();
    if (staging.size() < static_cast<size_t>(floatCount))
        staging.resize(static_cast<size_t>(floatCount));
    return staging.data();
}

void TextureTFMethod::UploadBones()
{
    const GLESDispatch& gl = GLES();
    tf_method::TakeTextureUnitZero();
    gl.BindTexture(GL_TEXTURE_2D, m_Textures[m_Current]);
    const float* rows = tf_method::TextureStaging().data();
    if (m_Heights[m_Current] < m_Rows)
    {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, m_Rows, 0, GL_RGBA, GL_FLOAT, rows);
    }
    else
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, m_Rows, GL_RGBA, GL_FLOAT, rows);
    m_Heights[m_Current] = m_Rows;
}

void TextureTFMethod::BindBones(GLint)
{
    tf_method::TakeTextureUnitZero();
    GLES().BindTexture(GL_TEXTURE_2D, m_Textures[m_Current]);
}

void TextureTFMethod::AfterSkinning()
{
    GLES().BindTexture(GL_TEXTURE_2D, 0);
    m_Current = (m_Current + 1) % kTextureCount;
}

bool TextureTFMethod::CanHandle(int32_t boneCount) const
{
    return boneCount <= GetGraphicsCaps().maxTextureSize;
}

TFMethod* CreateTFMethodForBones(int32_t boneCount)
{
    if (tf_method::UniformsHold(boneCount))
        return tf_method::NewMethod<UniformTFMethod>();
    if (tf_method::UniformBlockHolds(boneCount))
        return tf_method::NewMethod<UniformBufferTFMethod>();
    return tf_method::NewMethod<TextureTFMethod>();
}

void DestroyTFMethod(TFMethod* method)
{
    if (method == nullptr)
        return;
    method->~TFMethod();
    MemoryFree(method, kMemGfxDevice);
}
