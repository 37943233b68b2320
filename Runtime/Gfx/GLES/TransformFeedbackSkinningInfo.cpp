#include "Runtime/Gfx/GLES/TransformFeedbackSkinningInfo.h"

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Gfx/GLES/DeviceStateGLES.h"
#include "Runtime/Gfx/GLES/GLES3VBO.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GLES/TFMethod.h"
#include "Runtime/Gfx/GLES/TransformFeedbackPrograms.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace tf_skinning
{
constexpr int32_t kBoneCountStep = 8;
constexpr int32_t kFloatsPerBone = 12;

// Passes queued since the last flush, by program name (high word) and feedback object (low
// word), so that passes of one program follow each other. Only the context's thread skins.
std::map<uint64_t, TransformFeedbackSkinningInfo*>& Pending()
{
    static std::map<uint64_t, TransformFeedbackSkinningInfo*> pending;
    return pending;
}
size_t g_PendingCount = 0;

int32_t SkinWords(int32_t bonesPerVertex)
{
    return bonesPerVertex == 1 ? 1 : bonesPerVertex == 2 ? 4 : 8;
}

int32_t SkinRecordBytes(int32_t bonesPerVertex)
{
    return bonesPerVertex == 1 ? 4 : bonesPerVertex == 2 ? 16 : 32;
}

void BindBufferBase(GLenum target, GLuint index, GLuint buffer)
{
    if (auto bindBase = reinterpret_cast<void (*)(GLenum, GLuint, GLuint)>(GetGLESEntryPoints().BindBufferBase))
        bindBase(target, index, buffer);
}

// The bone indices of one vertex in the interleaved words: after the weights.
uint32_t* IndicesOf(uint32_t* vertexSkin, int32_t bonesPerVertex)
{
    return bonesPerVertex == 1 ? vertexSkin : vertexSkin + bonesPerVertex;
}
} // namespace tf_skinning

TransformFeedbackSkinningInfo::~TransformFeedbackSkinningInfo()
{
    // A deleted record must not be run by the next flush.
    auto& pending = tf_skinning::Pending();
    for (auto entry = pending.begin(); entry != pending.end();)
        entry = entry->second == this ? pending.erase(entry) : std::next(entry);
    tf_skinning::g_PendingCount = pending.size();
    const GLESDispatch& gl = GLES();
    if (m_SourceBuffer != 0)
        gl.DeleteBuffers(1, &m_SourceBuffer);
    ForgetVertexArray();
    if (m_FeedbackObject != 0)
        gl.DeleteTransformFeedbacks(1, &m_FeedbackObject);
    DestroyTFMethod(m_Method);
}

void TransformFeedbackSkinningInfo::SetChannelMask(uint32_t mask)
{
    if (mask != m_ChannelMask)
        ForgetVertexArray();
    m_ChannelMask = mask;
}

void TransformFeedbackSkinningInfo::SetStride(int32_t stride)
{
    if (stride != m_SourceStride)
        ForgetVertexArray();
    m_SourceStride = stride;
}

void TransformFeedbackSkinningInfo::SetBonesPerVertex(int32_t bones)
{
    if (bones != m_BonesPerVertex)
        ForgetVertexArray();
    m_BonesPerVertex = bones;
}

int32_t TransformFeedbackSkinningInfo::GetSourceWordsPerVertex() const
{
    return std::max(m_SourceStride, 0) / 4 + tf_skinning::SkinWords(m_BonesPerVertex);
}

void TransformFeedbackSkinningInfo::ForgetVertexArray()
{
    if (m_VertexArray != 0)
        GLES().DeleteVertexArrays(1, &m_VertexArray);
    m_VertexArray = 0;
}

void TransformFeedbackSkinningInfo::UpdateSourceData(const void* vertices, const void* skin, bool force)
{
    if (vertices == nullptr || skin == nullptr || m_VertexCount <= 0)
        return;
    const GLESDispatch& gl = GLES();
    const int32_t words = GetSourceWordsPerVertex();
    const int32_t bytes = words * m_VertexCount * 4;
    bool changed = false;
    if (m_SourceBuffer == 0)
    {
        gl.GenBuffers(1, &m_SourceBuffer);
        changed = true;
    }
    if (m_SourceCapacity < bytes)
    {
        // GL_UNIFORM_BUFFER serves as a binding point nothing else relies on between draws.
        gl.BindBuffer(GL_UNIFORM_BUFFER, m_SourceBuffer);
        gl.BufferData(GL_UNIFORM_BUFFER, bytes, nullptr, GL_STATIC_DRAW);
        gl.BindBuffer(GL_UNIFORM_BUFFER, 0);
        m_SourceCapacity = bytes;
        changed = true;
    }
    if (!changed && !force)
        return;

    const int32_t bonesPerVertex = m_BonesPerVertex == 1 || m_BonesPerVertex == 2 ? m_BonesPerVertex : 4;
    const size_t vertexBytes = static_cast<size_t>(std::max(m_SourceStride, 0) / 4) * 4;
    const size_t skinBytes = static_cast<size_t>(tf_skinning::SkinRecordBytes(bonesPerVertex));
    m_Interleaved.resize(static_cast<size_t>(words) * static_cast<size_t>(m_VertexCount));
    const auto* source = static_cast<const uint8_t*>(vertices);
    const auto* skinRecords = static_cast<const uint8_t*>(skin);
    m_MinBoneIndex = 0;
    m_MaxBoneIndex = -1;
    for (int32_t v = 0; v < m_VertexCount; ++v)
    {
        uint32_t* out = m_Interleaved.data() + static_cast<size_t>(v) * static_cast<size_t>(words);
        std::memcpy(out, source + static_cast<size_t>(v) * static_cast<size_t>(m_SourceStride), vertexBytes);
        uint32_t* vertexSkin = out + vertexBytes / 4;
        std::memcpy(vertexSkin, skinRecords + static_cast<size_t>(v) * skinBytes, skinBytes);
        const uint32_t* indices = tf_skinning::IndicesOf(vertexSkin, bonesPerVertex);
        for (int32_t b = 0; b < bonesPerVertex; ++b)
        {
            const auto index = static_cast<int32_t>(indices[b]);
            m_MinBoneIndex = std::min(m_MinBoneIndex, index);
            m_MaxBoneIndex = std::max(m_MaxBoneIndex, index);
        }
    }
    UploadSource();
}

bool TransformFeedbackSkinningInfo::IndicesNeedClamp(int32_t boneLimit) const
{
    return boneLimit > 0 && (m_MinBoneIndex < 0 || m_MaxBoneIndex >= boneLimit);
}

void TransformFeedbackSkinningInfo::UploadSource()
{
    if (m_SourceBuffer == 0 || m_Interleaved.empty())
        return;
    const uint32_t* data = m_Interleaved.data();
    if (IndicesNeedClamp(m_GivenBoneCount))
    {
        // Skin data comes from mesh files: an index outside the bones would make the shader
        // read past its bone rows, so it takes the last bone.
        m_Clamped = m_Interleaved;
        const int32_t bonesPerVertex = m_BonesPerVertex == 1 || m_BonesPerVertex == 2 ? m_BonesPerVertex : 4;
        const int32_t words = GetSourceWordsPerVertex();
        const size_t skinOffset = static_cast<size_t>(std::max(m_SourceStride, 0) / 4);
        for (int32_t v = 0; v < m_VertexCount; ++v)
        {
            uint32_t* indices = tf_skinning::IndicesOf(
                m_Clamped.data() + static_cast<size_t>(v) * static_cast<size_t>(words) + skinOffset, bonesPerVertex);
            for (int32_t b = 0; b < bonesPerVertex; ++b)
            {
                const auto index = static_cast<int32_t>(indices[b]);
                if (index < 0 || index >= m_GivenBoneCount)
                    indices[b] = static_cast<uint32_t>(m_GivenBoneCount - 1);
            }
        }
        data = m_Clamped.data();
    }
    const GLESDispatch& gl = GLES();
    const auto bytes = static_cast<GLsizeiptr>(m_Interleaved.size() * sizeof(uint32_t));
    gl.BindBuffer(GL_UNIFORM_BUFFER, m_SourceBuffer);
    if (GetGraphicsCaps().gles.forceFullBufferUploads)
        gl.BufferData(GL_UNIFORM_BUFFER, bytes, data, GL_STATIC_DRAW);
    else
        gl.BufferSubData(GL_UNIFORM_BUFFER, 0, bytes, data);
    gl.BindBuffer(GL_UNIFORM_BUFFER, 0);
}

void TransformFeedbackSkinningInfo::UpdateBones(int32_t count, const Matrix4x4f* matrices)
{
    if (count <= 0 || matrices == nullptr)
        return;
    const int32_t boneCount = (count + tf_skinning::kBoneCountStep - 1) / tf_skinning::kBoneCountStep *
                              tf_skinning::kBoneCountStep;
    if (boneCount != m_BoneCount && m_Method != nullptr)
    {
        if (!m_Method->CanHandle(boneCount))
        {
            DestroyTFMethod(m_Method);
            m_Method = nullptr;
        }
        ForgetVertexArray();
    }
    m_BoneCount = boneCount;
    if (count != m_GivenBoneCount)
    {
        // The indices were uploaded clamped to the old count, or must be clamped to the new one.
        const bool reupload = IndicesNeedClamp(count) || IndicesNeedClamp(m_GivenBoneCount);
        m_GivenBoneCount = count;
        if (reupload)
            UploadSource();
    }
    if (m_Method == nullptr)
        m_Method = CreateTFMethodForBones(boneCount);
    if (m_Method == nullptr)
        return;
    float* rows = m_Method->ReserveBones(boneCount * tf_skinning::kFloatsPerBone);
    const int32_t written = std::min(boneCount, count);
    for (int32_t bone = 0; bone < written; ++bone)
    {
        const float* m = matrices[bone].GetPtr();
        float* out = rows + static_cast<size_t>(bone) * tf_skinning::kFloatsPerBone;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                out[row * 4 + column] = m[row + column * 4];
    }
    m_Method->UploadBones();
    if (m_VertexArray == 0)
        BuildProgramAndVertexArray();
}

void TransformFeedbackSkinningInfo::BuildProgramAndVertexArray()
{
    m_Program = GetTransformFeedbackProgram(m_ChannelMask, m_BonesPerVertex, m_Method->GetKind(), m_BoneCount);
    // Without a program (a shader failed) or source data there is nothing to skin with.
    if (m_Program == nullptr || m_SourceBuffer == 0)
        return;
    const GLESDispatch& gl = GLES();
    gl.GenVertexArrays(1, &m_VertexArray);
    gl.BindVertexArray(m_VertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
    const GLsizei stride = GetSourceWordsPerVertex() * 4;
    const auto attribute = [&](GLint location, GLint components, size_t offset) {
        if (location < 0)
            return;
        gl.VertexAttribPointer(static_cast<GLuint>(location), components, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(offset));
        gl.EnableVertexAttribArray(static_cast<GLuint>(location));
    };
    size_t offset = 0;
    attribute(m_Program->vertexLocation, 3, offset);
    offset += 12;
    if (m_ChannelMask & kSkinNormalBit)
    {
        attribute(m_Program->normalLocation, 3, offset);
        offset += 12;
    }
    if (m_ChannelMask & kSkinTangentBit)
        attribute(m_Program->tangentLocation, 4, offset);
    // The skin data follows the whole words of the stride.
    offset = static_cast<size_t>(std::max(m_SourceStride, 0) / 4) * 4;
    const int32_t bonesPerVertex = m_BonesPerVertex == 1 || m_BonesPerVertex == 2 ? m_BonesPerVertex : 4;
    if (bonesPerVertex > 1)
    {
        attribute(m_Program->boneWeightsLocation, bonesPerVertex, offset);
        offset += static_cast<size_t>(bonesPerVertex) * 4;
    }
    if (m_Program->boneIndicesLocation >= 0)
    {
        const auto location = static_cast<GLuint>(m_Program->boneIndicesLocation);
        gl.VertexAttribIPointer(location, bonesPerVertex, GL_INT, stride, reinterpret_cast<const void*>(offset));
        gl.EnableVertexAttribArray(location);
    }
    gl.BindVertexArray(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

void TransformFeedbackSkinningInfo::SkinOnGPU(bool flush)
{
    if (m_FeedbackObject == 0)
        GLES().GenTransformFeedbacks(1, &m_FeedbackObject);
    // A record whose shaders failed, or that has no source or target yet, has nothing to run.
    if (m_Program != nullptr && m_VertexArray != 0 && m_Method != nullptr && m_TargetBuffer != nullptr)
    {
        const uint64_t key = static_cast<uint64_t>(m_Program->program) << 32 | m_FeedbackObject;
        tf_skinning::Pending().emplace(key, this);
        tf_skinning::g_PendingCount = tf_skinning::Pending().size();
    }
    if (flush)
        FlushPendingSkinning();
}

void TransformFeedbackSkinningInfo::RunPass()
{
    auto* target = dynamic_cast<GLES3VBO*>(m_TargetBuffer);
    if (target == nullptr || m_Program == nullptr || m_Method == nullptr)
        return;
    const GLESDispatch& gl = GLES();
    if (GetGraphicsCaps().gles.isEmulator)
        gl.Flush();
    gl.BindTransformFeedback(GL_TRANSFORM_FEEDBACK, m_FeedbackObject);
    tf_skinning::BindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, target->GetFeedbackTargetBuffer());
    if (DeviceStateGLES* state = GetCurrentDeviceStateGLES())
        UseProgramCached(*state, m_Program->program);
    else
        gl.UseProgram(m_Program->program);
    m_Method->BindBones(m_Program->bonesLocation);
    gl.BindVertexArray(m_VertexArray);
    gl.BeginTransformFeedback(GL_POINTS);
    gl.DrawArrays(GL_POINTS, 0, m_VertexCount);
    gl.EndTransformFeedback();
    gl.BindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
    m_Method->AfterSkinning();
    tf_skinning::BindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
}

void FlushPendingSkinning()
{
    auto& pending = tf_skinning::Pending();
    if (pending.empty())
        return;
    const GLESDispatch& gl = GLES();
    gl.Enable(GL_RASTERIZER_DISCARD);
    for (auto& [key, record] : pending)
        record->RunPass();
    pending.clear();
    tf_skinning::g_PendingCount = 0;
    gl.Disable(GL_RASTERIZER_DISCARD);
    tf_skinning::BindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    gl.BindVertexArray(0);
    tf_skinning::BindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    gl.BindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
}

size_t GetPendingSkinningCount()
{
    return tf_skinning::g_PendingCount;
}
