#pragma once

#include "Runtime/Gfx/Metal/TextureRecordPoolMetal.h"
#include "Runtime/Gfx/TextureID.h"

#include <google/dense_hash_map>

#include <cstdint>
#include <map>

class MTLDevice;
class MTLRenderCommandEncoder;
class MTLSamplerState;
class MTLTexture;
struct MTLClass;
class ShaderPropertySheet;
struct ShaderLabTextureEnvironment;

// The Metal device's textures by texture ID: creation and uploads (2D, cube, 3D, sub-images),
// deletion, the sampler settings of each, the shared sampler states, binding to a stage, and
// the placeholder of video textures.
class TextureManagerMetal
{
public:
    // The device and the descriptor classes the textures and samplers are made with (null
    // classes: nothing can be made, and uploads write nothing).
    TextureManagerMetal(MTLDevice* device, const MTLClass* textureDescriptorClass,
                        const MTLClass* samplerDescriptorClass);
    ~TextureManagerMetal();
    TextureManagerMetal(const TextureManagerMetal&) = delete;
    TextureManagerMetal& operator=(const TextureManagerMetal&) = delete;

    MTLTexture* GetMetalTexture(TextureID texture) const;
    const TextureRecordMetal* FindRecord(TextureID texture) const;
    void SetMetalTextureForID(TextureID texture, MTLTexture* metalTexture, bool madeElsewhere);
    // A record not entered in the map (the caller frees it with FreeRecord).
    TextureRecordMetal* CreateMetalTextureRecord(MTLTexture* metalTexture);
    void FreeRecord(TextureRecordMetal* record);
    void SetMetalTextureParams(TextureID texture, int filter, int wrap, int anisotropy, bool hasMipmaps);

    // colorSpace 1 asks for sRGB pixel formats.
    void UploadMetalTexture2D(TextureID texture, const uint8_t* data, int width, int height, int format,
                              int mipCount, int colorSpace);
    void UploadMetalTextureSubImage2D(TextureID texture, const uint8_t* data, int mipLevel, int x, int y, int width,
                                      int height, int format, int colorSpace);
    void UploadMetalTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size, int format,
                                int mipCount, int colorSpace);
    void UploadMetalTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth, int format,
                              int mipCount);
    void DeleteMetalTexture(TextureID texture);
    void ForgetMetalTexture(TextureID texture);

    // Stage 1 vertex, 2 fragment; false (nothing bound) when the ID has no record.
    bool BindMetalTexture(MTLRenderCommandEncoder* encoder, int stage, int textureIndex, int samplerIndex,
                          TextureID texture);
    MTLSamplerState* GetMetalSampler(const TextureRecordMetal& key);
    void SetPlaceholderTexture(TextureID texture);

    // Releases every texture, sampler and the placeholder; records go back to the pool.
    void Clear();
    size_t TextureCount() const { return m_Textures.size(); }
    size_t SamplerCount() const { return m_Samplers.size(); }
    int PoolBlockCount() const { return m_Pool.BlockCount(); }

private:
    struct TextureShape
    {
        int type; // 2 2D, 5 cube, 7 3D (the texture types of Metal)
        int width, height, depth;
        uint32_t pixelFormat;
        int mipCount;
        int format; // the engine format, for the tracked size
    };
    // The ID's record with a texture of the shape: a new one, the existing one when it has the
    // shape, else a replacement that keeps the sampler settings.
    TextureRecordMetal* EnsureTexture(TextureID texture, const TextureShape& shape);
    MTLTexture* MakeTexture(const TextureShape& shape);
    void ReleaseTexture(TextureRecordMetal& record);

    MTLDevice* m_Device;
    const MTLClass* m_TextureDescriptorClass;
    const MTLClass* m_SamplerDescriptorClass;
    TextureRecordPoolMetal m_Pool;
    google::dense_hash_map<TextureID, TextureRecordMetal*> m_Textures;
    std::map<uint32_t, MTLSamplerState*> m_Samplers;
    MTLTexture* m_Placeholder = nullptr;
};

// The sampler key of a record: filter, wrap, anisotropy and flags, one byte each.
uint32_t MetalSamplerKey(const TextureRecordMetal& record);
// Size the allocation tracker counts for a texture: the top level (24-bit formats as 32-bit)
// times 1.33 with mipmaps, times 6 for cubes and times the depth of 3D textures.
size_t EstimateMetalTextureBytes(int width, int height, int depth, int format, int mipCount, bool cube);

// The fixed-function stages of a pass as the Metal device keeps them: the stages and 4 bits
// per stage of the texture property's coordinate-generation mode (15: property not found).
struct TextureCombinersMetal
{
    int stageCount = 0;
    const ShaderLabTextureEnvironment* stages = nullptr;
    uint32_t texGenModes = 0;
};
TextureCombinersMetal* CreateTextureCombinersMetal(int stageCount, const ShaderLabTextureEnvironment* stages,
                                                   const ShaderPropertySheet* properties);

// One fixed-function texture stage's state.
struct TextureStageStateMetal
{
    float matrix[16];
    float constantColor[4];
    int32_t colorCombiner;
    int32_t alphaCombiner;
    int32_t dimension;
    uint8_t texGenMode;
    uint8_t identityMatrix;
    uint8_t projected;
    uint8_t positionTexGen;
    uint8_t normalTexGen;
};
void InitTextureStageState(TextureStageStateMetal& stage);
// Modes 2 and 3 (object and eye space) generate from positions; 1, 4 and 5 (sphere map, cube
// reflection, cube normal) from normals.
void SetTexGenMode(TextureStageStateMetal& stage, int mode);
