#pragma once

#include <string>
#include <vector>

// A built-in program written once and handed to every device in its own language: GLSL ES 1.00
// ("!!GLES"), GLSL ES 3.00 ("!!GLES3") and the Metal vertex and fragment texts ("metal_vs",
// "metal_fs") in the shape the translator writes them. The bodies are GLSL statements with
// three sampling forms that each language spells its own way:
//   SAMPLE(texture, uv)          a 2D texture,
//   SAMPLE_CUBE(texture, dir)    a cube map,
//   SAMPLE_SHADOW(texture, uvz)  a depth map compared with z (1 lit, 0 in shadow).
// Types are GLSL's (float, vec2..vec4, mat4) and no precision qualifier appears in a body; a
// fragment may end itself with "discard;". The
// vertex body writes gl_Position and the varyings; the fragment body writes _glesFragData_0 and
// may read gl_FragCoord.
struct PortableProgram
{
    struct Value
    {
        std::string type; // "float", "vec2", "vec3", "vec4", "mat4"
        std::string name;
        std::string precision = "highp";
    };
    enum class TextureKind
    {
        Tex2D,
        Cube,
        // A depth map read with the device's comparison (SAMPLE_SHADOW).
        Shadow2D,
    };
    struct Texture
    {
        std::string name;
        TextureKind kind = TextureKind::Tex2D;
    };

    std::vector<Value> attributes; // _glesVertex, _glesNormal, _glesColor, _glesMultiTexCoord0, ...
    std::vector<Value> varyings;
    std::vector<Value> vertexUniforms;
    std::vector<Value> fragmentUniforms;
    std::vector<Texture> fragmentTextures;
    std::string vertexBody;
    std::string fragmentBody;
};

// "!!GLES" or "!!GLES3" text with both stages (#ifdef VERTEX, #ifdef FRAGMENT).
std::string PortableGlsl(const PortableProgram& program, bool gles3);
// "metal_vs" and "metal_fs" texts with the entry xlatMtlMain: the uniforms in
// xlatMtlShaderUniform at buffer 0, attribute i the program's i-th attribute, texture and
// sampler i the fragment's i-th texture.
std::string PortableMetalVertex(const PortableProgram& program);
std::string PortableMetalFragment(const PortableProgram& program);

// One program of a pass with the keywords it is chosen for.
struct PortableVariant
{
    std::vector<std::string> keywords;
    PortableProgram program;
};

// The pass's Program blocks: "vp" with every variant's GLSL ES 1.00 text, then its 3.00 text,
// then its Metal vertex text, and "fp" with the Metal fragment texts, each list in the order given.
std::string PortableProgramBlock(const std::vector<PortableVariant>& variants);

// A text as a quoted Tinctura string.
std::string QuoteShaderString(const std::string& text);
