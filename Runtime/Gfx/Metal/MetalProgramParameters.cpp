#include "Runtime/Gfx/Metal/MetalProgramParameters.h"

#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/ShaderChannelMap.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <vector>

namespace
{
constexpr const char* kUniformStruct = "struct xlatMtlShaderUniform {";
constexpr const char* kInputStruct = "struct xlatMtlShaderInput {";
constexpr const char* kEntry = "xlatMtlMain";

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The declarations between a struct's opening brace and its "};", each without its ";".
bool StructMembers(const std::string& source, const char* opening, std::vector<std::string>& members)
{
    const size_t start = source.find(opening);
    if (start == std::string::npos)
        return false;
    const size_t bodyStart = start + std::strlen(opening);
    const size_t end = source.find("};", bodyStart);
    if (end == std::string::npos)
        return false;
    const std::string body = source.substr(bodyStart, end - bodyStart);
    size_t at = 0;
    for (size_t semicolon = body.find(';'); semicolon != std::string::npos; semicolon = body.find(';', at))
    {
        const std::string member = Trim(body.substr(at, semicolon - at));
        if (!member.empty())
            members.push_back(member);
        at = semicolon + 1;
    }
    return true;
}

// "type name [[attribute(n)]]" split: the attribute text is what lies between "[[" and "]]".
struct Declaration
{
    std::string type;
    std::string name;
    std::string attribute;
    bool array = false;
};

Declaration Declared(const std::string& text)
{
    Declaration declaration;
    std::string head = text;
    if (const size_t open = head.find("[["); open != std::string::npos)
    {
        const size_t close = head.find("]]", open);
        declaration.attribute = Trim(head.substr(open + 2, close == std::string::npos ? std::string::npos : close - open - 2));
        head = head.substr(0, open);
    }
    if (const size_t bracket = head.find('['); bracket != std::string::npos)
    {
        declaration.array = true;
        head = head.substr(0, bracket);
    }
    head = Trim(head);
    size_t nameStart = head.size();
    while (nameStart > 0 && IsIdentifierChar(head[nameStart - 1]))
        --nameStart;
    declaration.name = head.substr(nameStart);
    declaration.type = Trim(head.substr(0, nameStart));
    // Address spaces and qualifiers come before the type.
    for (const char* qualifier : {"constant ", "device ", "thread ", "const "})
        if (declaration.type.rfind(qualifier, 0) == 0)
            declaration.type = Trim(declaration.type.substr(std::strlen(qualifier)));
    return declaration;
}

// The number inside "kind(n)" of an attribute text such as "texture(2)"; -1 when it is another.
int AttributeIndex(const std::string& attribute, const char* kind)
{
    const std::string opening = std::string(kind) + "(";
    if (attribute.rfind(opening, 0) != 0)
        return -1;
    const int value = std::atoi(attribute.c_str() + opening.size());
    return value >= 0 ? value : -1;
}

// A member type as a parameter: scalar type, columns, rows, size and alignment in Metal's layout.
struct MemberType
{
    int dataType = kShaderParamFloat;
    int columns = 0;
    int rows = 1;
    int size = 0;
    int alignment = 1;
};

bool MemberTypeOf(const std::string& type, MemberType& out)
{
    static const struct
    {
        const char* scalar;
        int dataType;
        int bytes;
    } kScalars[] = {{"float", kShaderParamFloat, 4}, {"int", kShaderParamInt, 4}, {"uint", kShaderParamInt, 4},
                    {"bool", kShaderParamBool, 1},   {"half", 3, 2},               {"short", 4, 2}};
    for (const auto& scalar : kScalars)
    {
        const size_t length = std::strlen(scalar.scalar);
        if (type.compare(0, length, scalar.scalar) != 0)
            continue;
        const std::string rest = type.substr(length);
        out.dataType = scalar.dataType;
        if (rest.empty())
        {
            out.columns = 1;
            out.size = out.alignment = scalar.bytes;
            return true;
        }
        if (rest.size() == 1 && rest[0] >= '2' && rest[0] <= '4')
        {
            out.columns = rest[0] - '0';
            // Three components take the room of four.
            out.size = out.alignment = scalar.bytes * (out.columns == 3 ? 4 : out.columns);
            return true;
        }
        // Matrices are written as 16 elements: only 4 x 4 ones of floats or halves fit.
        if (rest == "4x4" && (scalar.dataType == kShaderParamFloat || scalar.dataType == 3))
        {
            out.columns = out.rows = 4;
            out.alignment = scalar.bytes * 4;
            out.size = out.alignment * 4;
            return true;
        }
        return false;
    }
    return false;
}

// The channel a vertex input of the translator's naming stands for; -1 for another name.
int ChannelOfInput(const std::string& name)
{
    static const std::pair<const char*, ShaderChannel> kInputs[] = {
        {"_glesVertex", ShaderChannel::Vertex},          {"_glesNormal", ShaderChannel::Normal},
        {"_glesColor", ShaderChannel::Color},            {"_glesMultiTexCoord0", ShaderChannel::TexCoord0},
        {"_glesMultiTexCoord1", ShaderChannel::TexCoord1}, {"_glesTANGENT", ShaderChannel::Tangent}};
    for (const auto& [input, channel] : kInputs)
        if (name == input)
            return static_cast<int>(channel);
    return -1;
}

TextureDimension DimensionOf(const std::string& type)
{
    if (type.rfind("texturecube", 0) == 0 || type.rfind("depthcube", 0) == 0)
        return TextureDimension::Cube;
    if (type.rfind("texture3d", 0) == 0)
        return TextureDimension::Tex3D;
    if (type.rfind("texture2d", 0) == 0 || type.rfind("depth2d", 0) == 0)
        return TextureDimension::Tex2D;
    return TextureDimension::None;
}

// The arguments of the entry function and its body.
bool SplitEntry(const std::string& source, std::vector<std::string>& arguments, std::string& body)
{
    size_t at = source.find(kEntry);
    while (at != std::string::npos && ((at > 0 && IsIdentifierChar(source[at - 1])) ||
                                       (at + std::strlen(kEntry) < source.size() &&
                                        IsIdentifierChar(source[at + std::strlen(kEntry)]))))
        at = source.find(kEntry, at + 1);
    if (at == std::string::npos)
        return false;
    const size_t open = source.find('(', at);
    if (open == std::string::npos)
        return false;
    int depth = 0;
    std::string current;
    size_t cursor = open + 1;
    for (; cursor < source.size(); ++cursor)
    {
        const char c = source[cursor];
        if (c == '(' || c == '<' || c == '[')
            ++depth;
        else if ((c == ')' || c == '>' || c == ']') && depth > 0)
            --depth;
        else if (c == ')')
            break;
        else if (c == ',' && depth == 0)
        {
            arguments.push_back(Trim(current));
            current.clear();
            continue;
        }
        current += c;
    }
    if (cursor >= source.size())
        return false;
    if (!Trim(current).empty())
        arguments.push_back(Trim(current));
    body = source.substr(cursor + 1);
    return true;
}

// Every identifier that follows `prefix` in the code.
std::set<std::string> NamesAfter(const std::string& code, const std::string& prefix)
{
    std::set<std::string> names;
    for (size_t at = code.find(prefix); at != std::string::npos; at = code.find(prefix, at + prefix.size()))
    {
        if (at > 0 && IsIdentifierChar(code[at - 1]))
            continue;
        size_t end = at + prefix.size();
        while (end < code.size() && IsIdentifierChar(code[end]))
            ++end;
        if (end > at + prefix.size())
            names.insert(code.substr(at + prefix.size(), end - at - prefix.size()));
    }
    return names;
}

// The identifiers a ".sample(" or ".sample_compare(" is called on.
std::set<std::string> SampledTextures(const std::string& code)
{
    std::set<std::string> names;
    for (const char* call : {".sample(", ".sample_compare("})
        for (size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1))
        {
            size_t start = at;
            while (start > 0 && IsIdentifierChar(code[start - 1]))
                --start;
            if (start < at)
                names.insert(code.substr(start, at - start));
        }
    return names;
}
} // namespace

bool ReadMetalProgramParameters(const std::string& source, bool vertexStage, GpuProgramParamTable& table,
                                ShaderChannelMap* channels, PropertyNamesSet* names, std::string& problem)
{
    std::vector<std::string> arguments;
    std::string body;
    if (!SplitEntry(source, arguments, body))
    {
        problem = "no entry function xlatMtlMain";
        return false;
    }

    // The uniforms, laid out as Metal lays out the struct.
    std::vector<std::string> uniformMembers;
    const bool hasUniforms = StructMembers(source, kUniformStruct, uniformMembers);
    std::set<std::string> declaredUniforms;
    table.ClearConstantBuffers();
    struct LaidOut
    {
        Declaration declaration;
        MemberType type;
        int offset;
    };
    std::vector<LaidOut> laidOut;
    int offset = 0, structAlignment = 1;
    for (const std::string& member : uniformMembers)
    {
        const Declaration declaration = Declared(member);
        MemberType type;
        if (declaration.array || !MemberTypeOf(declaration.type, type))
        {
            problem = "uniform '" + declaration.name + "' has a type no parameter fills ('" + declaration.type +
                      (declaration.array ? "[]" : "") + "')";
            return false;
        }
        offset = (offset + type.alignment - 1) / type.alignment * type.alignment;
        laidOut.push_back({declaration, type, offset});
        offset += type.size;
        structAlignment = std::max(structAlignment, type.alignment);
        declaredUniforms.insert(declaration.name);
    }
    for (const std::string& read : NamesAfter(body, "_mtl_u."))
        if (declaredUniforms.count(read) == 0)
        {
            problem = "uniform '" + read + "' is read but xlatMtlShaderUniform does not declare it";
            return false;
        }
    if (hasUniforms)
    {
        const int size = (offset + structAlignment - 1) / structAlignment * structAlignment;
        table.AddConstantBuffer("xlatMtlShaderUniform", size, 0);
        for (const LaidOut& member : laidOut)
        {
            const char* name = member.declaration.name.c_str();
            if (member.type.rows > 1)
                table.AddMatrixParam(member.offset, member.type.dataType, name, member.type.rows, member.type.columns, 0,
                                     names);
            else
                table.AddVectorParam(member.offset, member.type.dataType, member.type.columns, name, 0, names);
        }
    }

    // Textures and their samplers among the arguments.
    struct TextureArgument
    {
        std::string name;
        int index;
        TextureDimension dimension;
    };
    std::vector<TextureArgument> textures;
    std::vector<std::pair<std::string, int>> samplers;
    std::set<std::string> argumentNames;
    for (const std::string& argument : arguments)
    {
        const Declaration declaration = Declared(argument);
        argumentNames.insert(declaration.name);
        if (const int index = AttributeIndex(declaration.attribute, "texture"); index >= 0)
        {
            const TextureDimension dimension = DimensionOf(declaration.type);
            if (dimension == TextureDimension::None)
            {
                problem = "texture '" + declaration.name + "' has a type no texture fills ('" + declaration.type + "')";
                return false;
            }
            textures.push_back({declaration.name, index, dimension});
        }
        else if (const int sampler = AttributeIndex(declaration.attribute, "sampler"); sampler >= 0)
            samplers.emplace_back(declaration.name, sampler);
    }
    for (const std::string& sampled : SampledTextures(body))
    {
        const bool argument = std::any_of(textures.begin(), textures.end(),
                                          [&](const TextureArgument& texture) { return texture.name == sampled; });
        if (!argument && argumentNames.count(sampled) == 0)
        {
            problem = "texture '" + sampled + "' is sampled but is no argument of xlatMtlMain";
            return false;
        }
    }
    for (const TextureArgument& texture : textures)
    {
        int samplerIndex = texture.index;
        for (const auto& [name, index] : samplers)
            if (name == "_mtlsmp_" + texture.name)
                samplerIndex = index;
        table.AddTextureParam(texture.name.c_str(), texture.index, samplerIndex, texture.dimension, names);
    }

    // The stage's inputs: every one the code reads is declared; a vertex program's attributes
    // are fed by the channels their names stand for.
    std::vector<std::string> inputMembers;
    StructMembers(source, kInputStruct, inputMembers);
    std::set<std::string> declaredInputs;
    for (const std::string& member : inputMembers)
    {
        const Declaration declaration = Declared(member);
        declaredInputs.insert(declaration.name);
        if (!vertexStage || channels == nullptr)
            continue;
        const int attribute = AttributeIndex(declaration.attribute, "attribute");
        const int channel = ChannelOfInput(declaration.name);
        if (attribute >= 0 && attribute < kMetalAttributeInputCount && channel >= 0)
            channels->Bind(channel, kMetalFirstAttributeInput + attribute);
    }
    for (const std::string& read : NamesAfter(body, "_mtl_i."))
        if (declaredInputs.count(read) == 0)
        {
            problem = "input '" + read + "' is read but xlatMtlShaderInput does not declare it";
            return false;
        }
    return true;
}
