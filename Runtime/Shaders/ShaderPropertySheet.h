#pragma once

#include "Runtime/Gfx/TextureID.h"

#include <cstdint>
#include <map>
#include <vector>

// A texture value of a property sheet: what a pass needs to bind it on a unit.
struct ShaderTextureProperty
{
    TextureID textureID = 0;
    TextureDimension dimension = TextureDimension::Tex2D;
    float mipBias = 0.0f;
    int32_t texGenMode = 0;
    bool identityMatrix = true;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// Where a property value was found.
enum class PropertySource : int32_t
{
    Sheet = 0,
    Global = 1,
    Default = 2,
    NoName = 3,  // the name ID was -1
    Missing = 4, // buffers only: found nowhere
};

// Property values keyed by property name ID: one per material, one global set. Values
// hold floats, four-float vectors, float arrays (matrices), 64-bit buffer values and
// textures.
class ShaderPropertySheet
{
public:
    void SetFloat(int32_t nameID, float value) { m_Floats[nameID] = value; }
    void SetVector(int32_t nameID, const float value[4]);
    void SetFloatArray(int32_t nameID, const float* values, int count);
    void SetBuffer(int32_t nameID, uint64_t value) { m_Buffers[nameID] = value; }
    void SetTexture(int32_t nameID, const ShaderTextureProperty& texture) { m_Textures[nameID] = texture; }
    void Clear();

    const float* FindFloat(int32_t nameID) const;
    const float* FindVector(int32_t nameID) const;
    const std::vector<float>* FindFloatArray(int32_t nameID) const;
    const uint64_t* FindBuffer(int32_t nameID) const;
    const ShaderTextureProperty* FindTexture(int32_t nameID) const;

private:
    struct Vector4
    {
        float v[4];
    };
    std::map<int32_t, float> m_Floats;
    std::map<int32_t, Vector4> m_Vectors;
    std::map<int32_t, std::vector<float>> m_FloatArrays;
    std::map<int32_t, uint64_t> m_Buffers;
    std::map<int32_t, ShaderTextureProperty> m_Textures;
};

// The properties every material falls back to.
ShaderPropertySheet& GetGlobalShaderProperties();

// Lookups in the order sheet (may be null), global properties, default. Values the graphics
// device keeps itself (built-in names) are resolved by the device before it asks these.
float FindFloatPropertyValue(const ShaderPropertySheet* sheet, int32_t nameID, PropertySource* outSource);
// Writes four floats; a missing vector reads as zeros.
void FindVectorPropertyValue(const ShaderPropertySheet* sheet, int32_t nameID, float out[4], PropertySource* outSource);
// Up to wantedCount floats of an array property; outCount receives how many there are.
const float* FindFloatArrayPropertyValue(const ShaderPropertySheet* sheet, int32_t nameID, int wantedCount,
                                         int* outCount, PropertySource* outSource);
// Never null: a missing value points at a zero value.
const uint64_t* FindBufferPropertyValue(const ShaderPropertySheet* sheet, int32_t nameID, PropertySource* outSource);
// Never null: a missing texture gives the default texture of the dimension (texture ID 0).
const ShaderTextureProperty* FindTexturePropertyValue(const ShaderPropertySheet* sheet, int32_t nameID,
                                                      TextureDimension dimension);

// A texture bound on one unit: the device's record of a pass texture (88 bytes, the size
// parameter tables reserve for it).
struct TextureBinding
{
    TextureID textureID;
    float mipBias;
    // bits 0-3 dimension, bits 4-7 texgen mode, bit 8 identity matrix
    uint16_t flags;
    uint16_t reserved0;
    uint32_t reserved1;
    float matrix[16];
    uint32_t reserved2[2];

    TextureDimension Dimension() const { return static_cast<TextureDimension>(flags & 0xF); }
    int TexGenMode() const { return (flags >> 4) & 0xF; }
    bool IdentityMatrix() const { return (flags & 0x100) != 0; }
};
static_assert(sizeof(TextureBinding) == 88, "parameter tables reserve 88 bytes per texture binding");

void BuildTextureBindingFromProperty(const ShaderTextureProperty& property, TextureDimension dimension,
                                     TextureBinding& out);
