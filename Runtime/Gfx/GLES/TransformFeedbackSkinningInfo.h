#pragma once

#include "Runtime/Gfx/GPUSkinningInfo.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class TFMethod;
struct TransformFeedbackProgram;

// GPU skinning on OpenGL ES 3.0: a generated vertex shader blends each source vertex by its
// bones and transform feedback writes the skinned positions, normals and tangents into stream
// 0 of the target GLES3VBO. The source buffer interleaves the unskinned vertex (whole words of
// the source stride) with its skin data (1 bone: the index; 2 or 4: the weights, then the
// indices). Passes are queued and run together, with rasterisation off, at a flush.
class TransformFeedbackSkinningInfo final : public GPUSkinningInfo
{
public:
    TransformFeedbackSkinningInfo() = default;
    // Leaves the pending passes, deletes its GL objects and destroys its bone method.
    ~TransformFeedbackSkinningInfo() override;
    TransformFeedbackSkinningInfo(const TransformFeedbackSkinningInfo&) = delete;
    TransformFeedbackSkinningInfo& operator=(const TransformFeedbackSkinningInfo&) = delete;

    // A new source layout (channels, stride or bones per vertex) chooses the program and the
    // vertex array again at the next UpdateBones.
    void SetChannelMask(uint32_t mask) override;
    void SetStride(int32_t stride) override;
    void SetBonesPerVertex(int32_t bones) override;

    void UpdateSourceData(const void* vertices, const void* skin, bool force) override;
    void UpdateBones(int32_t count, const Matrix4x4f* matrices) override;
    void SkinOnGPU(bool flush) override;

    // One skinning pass (FlushPendingSkinning runs them).
    void RunPass();

    // Source words per vertex: whole words of the stride, then 1, 4 or 8 of skin data.
    int32_t GetSourceWordsPerVertex() const;
    GLuint GetSourceBuffer() const { return m_SourceBuffer; }
    int32_t GetSourceCapacity() const { return m_SourceCapacity; }
    TFMethod* GetMethod() const { return m_Method; }
    int32_t GetBoneCount() const { return m_BoneCount; }
    GLuint GetVertexArray() const { return m_VertexArray; }
    GLuint GetFeedbackObject() const { return m_FeedbackObject; }
    const TransformFeedbackProgram* GetProgram() const { return m_Program; }

private:
    void ForgetVertexArray();
    void BuildProgramAndVertexArray();
    // Uploads the interleaved source with bone indices outside [0, m_GivenBoneCount) clamped
    // (nothing is clamped before the bones are first given).
    void UploadSource();
    bool IndicesNeedClamp(int32_t boneLimit) const;

    GLuint m_SourceBuffer = 0;
    int32_t m_SourceCapacity = 0;
    TFMethod* m_Method = nullptr;
    int32_t m_BoneCount = 0;
    // The count last given to UpdateBones, before rounding: the last bone indices are clamped to.
    int32_t m_GivenBoneCount = 0;
    GLuint m_VertexArray = 0;
    GLuint m_FeedbackObject = 0;
    const TransformFeedbackProgram* m_Program = nullptr;
    // The interleaved source as read (indices unclamped), kept so that a changed bone count can
    // clamp again without the caller's arrays.
    std::vector<uint32_t> m_Interleaved;
    std::vector<uint32_t> m_Clamped;
    int32_t m_MinBoneIndex = 0, m_MaxBoneIndex = -1;
};

// Runs every queued pass in key order (program name, then feedback object) between one enable
// and one disable of GL_RASTERIZER_DISCARD, then unbinds what the passes bound.
void FlushPendingSkinning();
size_t GetPendingSkinningCount();
