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
    ColorPropertyReference ambient, diffuse, specular, emission;
    FloatPropertyReference shininess;
    // The colour used without lighting; with no reference at all the vertex colour is used.
    bool hasConstantColor = false;
    ColorPropertyReference constantColor;
    std::vector<ShaderLabTextureEnvironment> textureStages;
};

struct ShaderPassDefinition
{
    std::string name;
    ShaderTagList tags;
    ShaderPassStateDefinition state;
    // A program text for the device (e.g. "!!GLES" with its VERTEX and FRAGMENT sections);
    // empty for a fixed-function pass.
    std::string program;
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
};

// Helpers for building passes in code.
ColorPropertyReference ConstantColor(float r, float g, float b, float a);
ColorPropertyReference ColorProperty(const char* name);
FloatPropertyReference FloatProperty(const char* name);
// A stage sampling the named texture property with the given colour and alpha combiners; the
// constant colour, when the combiners use it, comes from the named vector property (null: none).
ShaderLabTextureEnvironment TextureStage(const char* textureName, uint32_t colorCombiner, uint32_t alphaCombiner,
                                         const char* constantColorName = nullptr);
