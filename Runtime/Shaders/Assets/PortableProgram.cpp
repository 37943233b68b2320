#include "Runtime/Shaders/Assets/PortableProgram.h"

#include <cctype>
#include <functional>

namespace
{
enum class Language
{
    Glsl100,
    Glsl300,
    Metal,
};

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Every whole-word occurrence of a name replaced.
std::string ReplaceWord(const std::string& text, const std::string& from, const std::string& to)
{
    std::string out;
    size_t at = 0;
    for (size_t found = text.find(from); found != std::string::npos; found = text.find(from, found + from.size()))
    {
        const bool startsWord = found == 0 || !IsIdentifierChar(text[found - 1]);
        const size_t end = found + from.size();
        const bool endsWord = end >= text.size() || !IsIdentifierChar(text[end]);
        if (!startsWord || !endsWord)
            continue;
        out.append(text, at, found - at);
        out += to;
        at = end;
    }
    out.append(text, at, std::string::npos);
    return out;
}

// Every call of the function replaced by what make builds from its arguments (split at the
// commas outside brackets). The arguments are rewritten first, so calls may nest.
std::string ReplaceCalls(const std::string& text, const std::string& function,
                         const std::function<std::string(const std::vector<std::string>&)>& make)
{
    const std::string opening = function + "(";
    std::string out;
    size_t at = 0;
    for (size_t found = text.find(opening, at); found != std::string::npos; found = text.find(opening, at))
    {
        if (found > 0 && IsIdentifierChar(text[found - 1]))
        {
            out.append(text, at, found + opening.size() - at);
            at = found + opening.size();
            continue;
        }
        std::vector<std::string> arguments(1);
        int depth = 0;
        size_t cursor = found + opening.size();
        for (; cursor < text.size(); ++cursor)
        {
            const char c = text[cursor];
            if (c == '(' || c == '[')
                ++depth;
            else if ((c == ')' || c == ']') && depth > 0)
                --depth;
            else if (c == ')')
                break;
            else if (c == ',' && depth == 0)
            {
                arguments.emplace_back();
                continue;
            }
            arguments.back() += c;
        }
        for (std::string& argument : arguments)
        {
            const size_t first = argument.find_first_not_of(" \t\n");
            const size_t last = argument.find_last_not_of(" \t\n");
            argument = first == std::string::npos ? std::string() : argument.substr(first, last - first + 1);
            argument = ReplaceCalls(argument, function, make);
        }
        out.append(text, at, found - at);
        out += make(arguments);
        at = cursor < text.size() ? cursor + 1 : cursor;
    }
    out.append(text, at, std::string::npos);
    return out;
}

std::string Argument(const std::vector<std::string>& arguments, size_t index)
{
    return index < arguments.size() ? arguments[index] : std::string();
}

std::string MetalType(const std::string& glslType)
{
    static const std::pair<const char*, const char*> kTypes[] = {
        {"vec2", "float2"}, {"vec3", "float3"}, {"vec4", "float4"}, {"mat3", "float3x3"}, {"mat4", "float4x4"}};
    for (const auto& [glsl, metal] : kTypes)
        if (glslType == glsl)
            return metal;
    return glslType;
}

// A body in the language: its sampling forms and, for Metal, its types and the few functions
// Metal names otherwise.
std::string TranslateBody(const std::string& body, Language language)
{
    std::string text = body;
    const bool gles3 = language == Language::Glsl300;
    if (language != Language::Metal)
    {
        text = ReplaceCalls(text, "SAMPLE", [gles3](const std::vector<std::string>& a) {
            return std::string(gles3 ? "texture(" : "texture2D(") + Argument(a, 0) + ", " + Argument(a, 1) + ")";
        });
        text = ReplaceCalls(text, "SAMPLE_CUBE", [gles3](const std::vector<std::string>& a) {
            return std::string(gles3 ? "texture(" : "textureCube(") + Argument(a, 0) + ", " + Argument(a, 1) + ")";
        });
        text = ReplaceCalls(text, "SAMPLE_SHADOW", [gles3](const std::vector<std::string>& a) {
            return std::string(gles3 ? "texture(" : "KESTO_SHADOW2D(") + Argument(a, 0) + ", " + Argument(a, 1) + ")";
        });
        return text;
    }
    text = ReplaceCalls(text, "SAMPLE", [](const std::vector<std::string>& a) {
        return Argument(a, 0) + ".sample(_mtlsmp_" + Argument(a, 0) + ", (float2)(" + Argument(a, 1) + "))";
    });
    text = ReplaceCalls(text, "SAMPLE_CUBE", [](const std::vector<std::string>& a) {
        return Argument(a, 0) + ".sample(_mtlsmp_" + Argument(a, 0) + ", (float3)(" + Argument(a, 1) + "))";
    });
    text = ReplaceCalls(text, "SAMPLE_SHADOW", [](const std::vector<std::string>& a) {
        const std::string coordinate = "(" + Argument(a, 1) + ")";
        return Argument(a, 0) + ".sample_compare(_mtlsmp_" + Argument(a, 0) + ", " + coordinate + ".xy, " +
               coordinate + ".z)";
    });
    for (const char* type : {"vec2", "vec3", "vec4", "mat3", "mat4"})
        text = ReplaceWord(text, type, MetalType(type));
    text = ReplaceCalls(text, "mod", [](const std::vector<std::string>& a) {
        return "fmod(" + Argument(a, 0) + ", " + Argument(a, 1) + ")";
    });
    text = ReplaceCalls(text, "inversesqrt", [](const std::vector<std::string>& a) { return "rsqrt(" + Argument(a, 0) + ")"; });
    text = ReplaceWord(text, "discard", "discard_fragment()");
    return text;
}

std::string Declarations(const std::vector<PortableProgram::Value>& values, const std::string& storage)
{
    std::string text;
    for (const PortableProgram::Value& value : values)
        text += storage + value.precision + " " + value.type + " " + value.name + ";\n";
    return text;
}

bool HasShadowTexture(const PortableProgram& program)
{
    for (const PortableProgram::Texture& texture : program.fragmentTextures)
        if (texture.kind == PortableProgram::TextureKind::Shadow2D)
            return true;
    return false;
}

std::string GlslSamplerType(PortableProgram::TextureKind kind, bool gles3)
{
    switch (kind)
    {
    case PortableProgram::TextureKind::Cube: return "samplerCube";
    case PortableProgram::TextureKind::Shadow2D: return gles3 ? "sampler2DShadow" : "KESTO_SHADOW_SAMPLER";
    case PortableProgram::TextureKind::Tex2D: break;
    }
    return "sampler2D";
}

std::string MetalTextureType(PortableProgram::TextureKind kind)
{
    switch (kind)
    {
    case PortableProgram::TextureKind::Cube: return "texturecube<float>";
    case PortableProgram::TextureKind::Shadow2D: return "depth2d<float>";
    case PortableProgram::TextureKind::Tex2D: break;
    }
    return "texture2d<float>";
}

std::string MetalStruct(const std::string& name, const std::vector<std::string>& members)
{
    std::string text = "struct " + name + " {\n";
    for (const std::string& member : members)
        text += "  " + member + ";\n";
    return text + "};\n";
}

std::string MetalUniformStruct(const std::vector<PortableProgram::Value>& uniforms)
{
    std::vector<std::string> members;
    for (const PortableProgram::Value& uniform : uniforms)
        members.push_back(MetalType(uniform.type) + " " + uniform.name);
    // A struct with nothing in it would leave buffer 0 without a size.
    if (members.empty())
        members.push_back("float4 _kestoUnused");
    return MetalStruct("xlatMtlShaderUniform", members);
}

std::string MetalUniformCopies(const std::vector<PortableProgram::Value>& uniforms)
{
    std::string text;
    for (const PortableProgram::Value& uniform : uniforms)
        text += "  " + MetalType(uniform.type) + " " + uniform.name + " = _mtl_u." + uniform.name + ";\n";
    return text;
}

constexpr const char* kMetalHead = "#include <metal_stdlib>\nusing namespace metal;\n";
constexpr const char* kMetalUniformArgument = "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]]";
} // namespace

std::string PortableGlsl(const PortableProgram& program, bool gles3)
{
    const Language language = gles3 ? Language::Glsl300 : Language::Glsl100;
    std::string text = gles3 ? "!!GLES3\n#version 300 es\n" : "!!GLES\n";
    text += "#ifdef VERTEX\n";
    text += Declarations(program.attributes, gles3 ? "in " : "attribute ");
    text += Declarations(program.vertexUniforms, "uniform ");
    text += Declarations(program.varyings, gles3 ? "out " : "varying ");
    text += "void main() {\n" + TranslateBody(program.vertexBody, language) + "}\n#endif\n";

    text += "#ifdef FRAGMENT\n";
    if (!gles3 && HasShadowTexture(program))
        // Without the comparison samplers the program still builds: its device then makes plain
        // depth maps and never draws this variant.
        text += "#ifdef GL_EXT_shadow_samplers\n#extension GL_EXT_shadow_samplers : enable\n"
                "#define KESTO_SHADOW_SAMPLER sampler2DShadow\n#define KESTO_SHADOW2D(t, c) shadow2DEXT(t, c)\n"
                "#else\n#define KESTO_SHADOW_SAMPLER sampler2D\n"
                "#define KESTO_SHADOW2D(t, c) (texture2D(t, (c).xy).r < (c).z ? 0.0 : 1.0)\n#endif\n";
    // Lighting reads world positions per pixel.
    text += "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#endif\n";
    text += gles3 ? "out mediump vec4 _glesFragData_0;\n" : "#define _glesFragData_0 gl_FragColor\n";
    text += Declarations(program.fragmentUniforms, "uniform ");
    for (const PortableProgram::Texture& texture : program.fragmentTextures)
        text += "uniform highp " + GlslSamplerType(texture.kind, gles3) + " " + texture.name + ";\n";
    text += Declarations(program.varyings, gles3 ? "in " : "varying ");
    text += "void main() {\n" + TranslateBody(program.fragmentBody, language) + "}\n#endif\n";
    return text;
}

std::string PortableMetalVertex(const PortableProgram& program)
{
    std::vector<std::string> inputs;
    for (size_t i = 0; i < program.attributes.size(); ++i)
        inputs.push_back(MetalType(program.attributes[i].type) + " " + program.attributes[i].name + " [[attribute(" +
                         std::to_string(i) + ")]]");
    std::vector<std::string> outputs = {"float4 gl_Position [[position]]"};
    for (const PortableProgram::Value& varying : program.varyings)
        outputs.push_back(MetalType(varying.type) + " " + varying.name);
    std::string text = std::string("metal_vs\n") + kMetalHead + MetalStruct("xlatMtlShaderInput", inputs) +
                       MetalStruct("xlatMtlShaderOutput", outputs) + MetalUniformStruct(program.vertexUniforms);
    text += std::string("vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], ") +
            kMetalUniformArgument + ")\n{\n  xlatMtlShaderOutput _mtl_o;\n";
    for (const PortableProgram::Value& attribute : program.attributes)
        text += "  " + MetalType(attribute.type) + " " + attribute.name + " = _mtl_i." + attribute.name + ";\n";
    text += MetalUniformCopies(program.vertexUniforms);
    text += "  float4 gl_Position;\n";
    for (const PortableProgram::Value& varying : program.varyings)
        text += "  " + MetalType(varying.type) + " " + varying.name + ";\n";
    text += TranslateBody(program.vertexBody, Language::Metal);
    text += "  _mtl_o.gl_Position = gl_Position;\n";
    for (const PortableProgram::Value& varying : program.varyings)
        text += "  _mtl_o." + varying.name + " = " + varying.name + ";\n";
    return text + "  return _mtl_o;\n}\n";
}

std::string PortableMetalFragment(const PortableProgram& program)
{
    const bool readsFragCoord = program.fragmentBody.find("gl_FragCoord") != std::string::npos;
    std::vector<std::string> inputs;
    if (readsFragCoord)
        inputs.push_back("float4 gl_FragCoord [[position]]");
    for (const PortableProgram::Value& varying : program.varyings)
        inputs.push_back(MetalType(varying.type) + " " + varying.name);
    // Metal refuses an empty stage-in struct: a fragment that reads nothing still gets the position.
    if (inputs.empty())
        inputs.push_back("float4 gl_FragCoord [[position]]");
    std::string text = std::string("metal_fs\n") + kMetalHead + MetalStruct("xlatMtlShaderInput", inputs) +
                       MetalStruct("xlatMtlShaderOutput", {"half4 _glesFragData_0 [[color(0)]]"}) +
                       MetalUniformStruct(program.fragmentUniforms);
    text += std::string("fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], ") +
            kMetalUniformArgument;
    for (size_t i = 0; i < program.fragmentTextures.size(); ++i)
    {
        const PortableProgram::Texture& texture = program.fragmentTextures[i];
        const std::string index = std::to_string(i);
        text += ", " + MetalTextureType(texture.kind) + " " + texture.name + " [[texture(" + index + ")]], sampler _mtlsmp_" +
                texture.name + " [[sampler(" + index + ")]]";
    }
    text += ")\n{\n  xlatMtlShaderOutput _mtl_o;\n";
    if (readsFragCoord)
        text += "  float4 gl_FragCoord = _mtl_i.gl_FragCoord;\n";
    for (const PortableProgram::Value& varying : program.varyings)
        text += "  " + MetalType(varying.type) + " " + varying.name + " = _mtl_i." + varying.name + ";\n";
    text += MetalUniformCopies(program.fragmentUniforms);
    text += "  float4 _glesFragData_0;\n";
    text += TranslateBody(program.fragmentBody, Language::Metal);
    return text + "  _mtl_o._glesFragData_0 = half4(_glesFragData_0);\n  return _mtl_o;\n}\n";
}

std::string QuoteShaderString(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string PortableProgramBlock(const std::vector<PortableVariant>& variants)
{
    const auto entry = [](const char* api, const PortableVariant& variant, const std::string& text) {
        std::string keywords;
        for (const std::string& keyword : variant.keywords)
            keywords += (keywords.empty() ? "" : " ") + QuoteShaderString(keyword);
        return std::string("            SubProgram \"") + api + "\"" +
               (keywords.empty() ? std::string() : " Keywords { " + keywords + " }") + " " + QuoteShaderString(text) + "\n";
    };
    std::string text = "        Program \"vp\" {\n";
    for (const PortableVariant& variant : variants)
        text += entry("gles", variant, PortableGlsl(variant.program, false));
    for (const PortableVariant& variant : variants)
        text += entry("gles3", variant, PortableGlsl(variant.program, true));
    for (const PortableVariant& variant : variants)
        text += entry("metal", variant, PortableMetalVertex(variant.program));
    text += "        }\n        Program \"fp\" {\n";
    for (const PortableVariant& variant : variants)
        text += entry("metal", variant, PortableMetalFragment(variant.program));
    return text + "        }\n";
}
