#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

class DataBufferGLES30;

// How the bone matrices of a transform-feedback skinning record reach its shader: each bone
// is three vec4 rows (the first three rows of its matrix), 12 floats, bones in order.
class TFMethod
{
public:
    enum Kind : int32_t
    {
        kUniforms = 0,
        kUniformBuffer = 1,
        kTexture = 2,
    };

    explicit TFMethod(Kind kind) : m_Kind(kind) {}
    virtual ~TFMethod() = default;
    TFMethod(const TFMethod&) = delete;
    TFMethod& operator=(const TFMethod&) = delete;

    // Room for floatCount floats of bone rows; the caller writes them, then calls UploadBones.
    virtual float* ReserveBones(int32_t floatCount) = 0;
    virtual void UploadBones() = 0;
    // Before the pass: the uniform location of "bones" (uniforms, texture) or the block index
    // of "MtxBlock" (uniform buffer).
    virtual void BindBones(GLint location) = 0;
    virtual void AfterSkinning() = 0;
    virtual bool CanHandle(int32_t boneCount) const = 0;

    Kind GetKind() const { return m_Kind; }

private:
    Kind m_Kind;
};

// The rows go to glUniform4fv at every pass.
class UniformTFMethod final : public TFMethod
{
public:
    UniformTFMethod() : TFMethod(kUniforms) {}
    float* ReserveBones(int32_t floatCount) override;
    void UploadBones() override {}
    void BindBones(GLint location) override;
    void AfterSkinning() override {}
    bool CanHandle(int32_t boneCount) const override;

private:
    std::vector<float> m_Rows;
};

// The rows are written into a dynamic uniform buffer of the pool, bound to binding point 0,
// and the buffer goes back to the pool after the pass.
class UniformBufferTFMethod final : public TFMethod
{
public:
    UniformBufferTFMethod() : TFMethod(kUniformBuffer) {}
    ~UniformBufferTFMethod() override;
    float* ReserveBones(int32_t floatCount) override;
    void UploadBones() override;
    void BindBones(GLint location) override;
    void AfterSkinning() override;
    bool CanHandle(int32_t boneCount) const override;

    // The pool buffer held between ReserveBones and AfterSkinning, or null.
    const DataBufferGLES30* GetBuffer() const { return m_Buffer; }

private:
    DataBufferGLES30* m_Buffer = nullptr;
    int32_t m_Size = 0;
    // Written through a mapping of the buffer (else through the shared staging rows).
    bool m_Mapped = false;
};

// The rows are a 3 x bone-count RGBA32F texture; three textures take turns so that a texture
// is not rewritten while an earlier pass may still read it.
class TextureTFMethod final : public TFMethod
{
public:
    static constexpr int kTextureCount = 3;

    TextureTFMethod();
    ~TextureTFMethod() override;
    float* ReserveBones(int32_t floatCount) override;
    void UploadBones() override;
    void BindBones(GLint location) override;
    void AfterSkinning() override;
    bool CanHandle(int32_t boneCount) const override;

    int32_t GetCurrent() const { return m_Current; }
    GLuint GetTexture(int index) const { return m_Textures[index]; }
    int32_t GetAllocatedHeight(int index) const { return m_Heights[index]; }

private:
    GLuint m_Textures[kTextureCount] = {};
    int32_t m_Heights[kTextureCount] = {};
    int32_t m_Current = 0;
    int32_t m_Rows = 0;
};

// The method for a bone count (a multiple of 8): plain uniforms while the vertex uniforms hold
// them, else a uniform buffer when uniform buffers serve skinning and a block holds them, else
// a texture.
TFMethod* CreateTFMethodForBones(int32_t boneCount);
void DestroyTFMethod(TFMethod* method);
