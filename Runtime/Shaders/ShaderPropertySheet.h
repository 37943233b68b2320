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
    // Tiling (x, y) and offset (z, w) as the material gives them, times the UV scale.
    float scaleOffset[4] = {1, 1, 0, 0};
    // The scale the texture itself asks for (e.g. a padded non-power-of-two upload).
    float uvScale[2] = {1, 1};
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
    void SetFloat(int32_t nameID, float value)
    {
        m_Floats[nameID] = value;
        ++m_Version;
    }
    void SetVector(int32_t nameID, const float value[4]);
    void SetFloatArray(int32_t nameID, const float* values, int count);
    void SetBuffer(int32_t nameID, uint64_t value)
    {
        m_Buffers[nameID] = value;
        ++m_Version;
    }
    void SetTexture(int32_t nameID, const ShaderTextureProperty& texture)
    {
        m_Textures[nameID] = texture;
        ++m_Version;
    }
    void SetTexture(int32_t nameID, TextureID texture, TextureDimension dimension);
    void SetVectorComponents(int32_t nameID, float x, float y, float z, float w);
    void SetMatrix(int32_t nameID, const float matrix[16]) { SetFloatArray(nameID, matrix, 16); }
    // The texture and its "<name>_TexelSize" vector (texel width, texel height, width, height);
    // the UV scale goes to the texture entry.
    void SetTextureWithTexelSize(int32_t nameID, TextureID texture, int width, int height, float texelWidth,
                                 float texelHeight, float uvScaleX, float uvScaleY);
    // Tiling and offset of a texture property; nothing when the sheet has no such texture.
    void SetTextureScaleOffset(int32_t nameID, const float scaleOffset[4]);
    // The bias a texture entry is sampled with; marks the sheet changed.
    void SetTextureMipBias(int32_t nameID, float bias);
    // The texture's own UV scale: rescales the entry's tiling and offset, marks the sheet changed.
    void SetTextureUVScale(int32_t nameID, float scaleX, float scaleY);
    void Clear();

    // Colour properties hold linear values in a linear project.
    void AddColorProperty(int32_t nameID);
    bool IsColorProperty(int32_t nameID) const;

    // Grows with every change: a pass set-up that saw this version may keep what it made.
    uint32_t GetVersion() const { return m_Version; }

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
    std::vector<int32_t> m_ColorProperties; // sorted
    uint32_t m_Version = 0;
    std::map<int32_t, float> m_Floats;
    std::map<int32_t, Vector4> m_Vectors;
    std::map<int32_t, std::vector<float>> m_FloatArrays;
    std::map<int32_t, uint64_t> m_Buffers;
    std::map<int32_t, ShaderTextureProperty> m_Textures;
};

// The global sheet's name in the shader system's interfaces.
namespace Tinctura
{
using PropertySheet = ::ShaderPropertySheet;
}

// The properties every material falls back to.
ShaderPropertySheet& GetGlobalShaderProperties();

// The texture and coordinate generation of a texture property found in the sheet (may be
// null), else in the global properties; false with -1 and -1 when neither has it.
bool FindTextureIDAndTexGen(const ShaderPropertySheet* sheet, int32_t nameID, TextureID& outTexture,
                            int32_t& outTexGen);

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
// Never null: a missing texture gives the default texture of the dimension (the textures
// library's built-in one, texture ID 0 before it made them).
const ShaderTextureProperty* FindTexturePropertyValue(const ShaderPropertySheet* sheet, int32_t nameID,
                                                      TextureDimension dimension);
// The built-in default texture of a dimension (2, 3, 4 or 5); the textures library installs it.
using BuiltinDefaultTextureFunction = TextureID (*)(TextureDimension dimension);
void SetBuiltinDefaultTextureFunction(BuiltinDefaultTextureFunction function);
bool IsBuiltinDefaultTextureFunctionInstalled();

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
