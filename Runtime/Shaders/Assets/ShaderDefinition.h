#pragma once

#include "Runtime/Gfx/GfxDeviceTypes.h"
#include "Runtime/Shaders/ShaderLabTextureEnvironment.h"

#include <string>
#include <utility>
#include <vector>

// A shader described in code: its properties with defaults, its subshaders in order of
// preference, each with tags and passes. A Shader object turns it into its parsed form; the
// text reader produces the same description.

enum class ShaderPropertyKind : int32_t
{
    Color,
    Vector,
    Float,
    Range,
    Texture,
};

struct ShaderPropertyDefinition
{
    std::string name;
    std::string description;
    ShaderPropertyKind kind = ShaderPropertyKind::Float;
    float defaultValue[4] = {0, 0, 0, 0};
    // Textures: the built-in texture the property starts as ("white", "black", "bump"...) and
    // the dimension it samples.
    std::string defaultTexture;
    TextureDimension dimension = TextureDimension::Tex2D;
};

using ShaderTagList = std::vector<std::pair<std::string, std::string>>;

// A render-state value the material gives: the field of the pass's state it sets and the float
// property it is read from when the pass is set up.
enum class ShaderStateField : int32_t
{
    CullMode,
    ZWrite,
    ZTest,
    ColorMask,
    SrcBlend,
    DstBlend,
    SrcBlendAlpha,
    DstBlendAlpha,
    BlendOp,
    OffsetFactor,
    OffsetUnits,
    StencilRef,
    StencilReadMask,
    StencilWriteMask,
    StencilComp,
    StencilPass,
    StencilFail,
    StencilZFail,
};

struct ShaderStatePropertyReference
{
    ShaderStateField field;
    int32_t nameID;
};

// One program of a pass: its stage, the keywords it was written for and its text ("!!GLES" or
// "!!GLES3" with both stages, "metal_vs" or "metal_fs" with one, or "!!error").
enum class ShaderProgramStage : int32_t
{
    Vertex = 0,
    Fragment = 1,
};

struct ShaderProgramEntry
{
    ShaderProgramStage stage = ShaderProgramStage::Vertex;
    std::vector<std::string> keywords;
    std::string text;
};

// The render state of one pass. Values given by property references read the material's sheet.
struct ShaderPassStateDefinition
{
    GfxBlendState blend;
    FloatPropertyReference alphaTestReference;
    GfxDepthState depth;
    GfxRasterState raster;
    bool hasStencil = false;
    GfxStencilState stencil;
    int stencilReference = 0;
    // -1: the global fog mode; otherwise the pass's own.
    int fogMode = -1;
    ColorPropertyReference fogColor;

    // Fixed-function passes (no program): lighting, material colours, the constant colour and
    // the texture stages.
    bool lighting = false;
    bool separateSpecular = false;
    // Which material colours the vertex colour stands for: 0 none, 1 emission, 2 ambient and diffuse.
    int colorMaterial = 0;
    ColorPropertyReference ambient, diffuse, specular, emission;
    FloatPropertyReference shininess;
    // The colour used without lighting; with no reference at all the vertex colour is used.
    bool hasConstantColor = false;
    ColorPropertyReference constantColor;
    std::vector<ShaderLabTextureEnvironment> textureStages;
    // Vertex channel to vertex input pairs; empty: the inputs the fixed-function state needs.
    std::vector<std::pair<int32_t, int32_t>> channelBindings;
    // State fields read from the material when the pass is set up.
    std::vector<ShaderStatePropertyReference> propertyStates;
};

struct ShaderPassDefinition
{
    std::string name;
    ShaderTagList tags;
    ShaderPassStateDefinition state;
    // A program text for the device (e.g. "!!GLES" with its VERTEX and FRAGMENT sections);
    // empty for a fixed-function pass.
    std::string program;
    // Programs per stage and keyword set, for every device; the pass draws with the variant
    // chosen for the enabled keywords among those the device runs.
    std::vector<ShaderProgramEntry> programs;
};

struct SubShaderDefinition
{
    ShaderTagList tags;
    int lod = 0;
    std::vector<ShaderPassDefinition> passes;
};

struct ShaderDefinition
{
    std::string name;
    std::vector<ShaderPropertyDefinition> properties;
    std::vector<SubShaderDefinition> subShaders;
    // Other shaders named under a key ("AddPassShader", "BaseMapShader"...).
    std::vector<std::pair<std::string, std::string>> dependencies;
    // The shader to look in for what this one lacks (tags, the shadow caster); empty for none.
    std::string fallback;
};

// Helpers for building passes in code.
ColorPropertyReference ConstantColor(float r, float g, float b, float a);
ColorPropertyReference ColorProperty(const char* name);
FloatPropertyReference FloatProperty(const char* name);
// A stage sampling the named texture property with the given colour and alpha combiners; the
// constant colour, when the combiners use it, comes from the named vector property (null: none).
ShaderLabTextureEnvironment TextureStage(const char* textureName, uint32_t colorCombiner, uint32_t alphaCombiner,
                                         const char* constantColorName = nullptr);
