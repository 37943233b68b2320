#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The GL program of a transform-feedback skinning variant, made once per key and shared by
// every record with the same channels, bones per vertex, bone method and bone count.
struct TransformFeedbackProgram
{
    GLuint program = 0;
    GLuint vertexShader = 0;
    // Uniform location of "bones", or the block index of "MtxBlock" for the uniform buffer.
    GLint bonesLocation = -1;
    GLint vertexLocation = -1;
    GLint normalLocation = -1;
    GLint tangentLocation = -1;
    GLint boneIndicesLocation = -1;
    GLint boneWeightsLocation = -1;
};

// Channel bits of a skinning record (the default vertex channel numbering).
constexpr uint32_t kSkinPositionBit = 1u << 0;
constexpr uint32_t kSkinNormalBit = 1u << 1;
constexpr uint32_t kSkinTangentBit = 1u << 5;

uint64_t TransformFeedbackProgramKey(uint32_t channelMask, int32_t bonesPerVertex, int32_t methodKind,
                                     int32_t boneCount);
// The vertex shader of a variant (method kinds as TFMethod::Kind).
std::string BuildTransformFeedbackVertexSource(uint32_t channelMask, int32_t bonesPerVertex, int32_t methodKind,
                                               int32_t boneCount);
// The fragment shader every variant links with (rasterisation is off while skinning).
const char* GetTransformFeedbackFragmentSource();

// The cached program of the variant, made now when missing; null when a shader failed (printed,
// nothing cached, so the next call tries again).
const TransformFeedbackProgram* GetTransformFeedbackProgram(uint32_t channelMask, int32_t bonesPerVertex,
                                                            int32_t methodKind, int32_t boneCount);
size_t GetTransformFeedbackProgramCount();
// Deletes every cached program and vertex shader and the shared fragment shader (device
// teardown, while the context lives).
void ReleaseSkinningPrograms();
