#include "Runtime/Shaders/Assets/Tinctura/TincturaParser.h"

#include "Runtime/Shaders/Assets/Tinctura/TincturaScanner.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/TextureCombinerEncoding.h"
#include "Runtime/Gfx/ShaderChannelMap.h"

#include <cmath>
#include <optional>
#include <utility>

namespace Tinctura
{
namespace
{
template <class T>
struct Named
{
    const char* name;
    T value;
};

template <class T, size_t N>
std::optional<T> FindNamed(const Named<T> (&table)[N], std::string_view word)
{
    for (const Named<T>& entry : table)
        if (EqualsIgnoringCase(word, entry.name))
            return entry.value;
    return std::nullopt;
}

// Comparisons, stencil operations, blend factors and operations in the device's numbering.
constexpr Named<int32_t> kComparisons[] = {
    {"Disabled", 0}, {"Never", 1},    {"Less", 2},     {"Equal", 3},        {"LEqual", 4},  {"LessEqual", 4},
    {"Greater", 5},  {"NotEqual", 6}, {"GEqual", 7},   {"GreaterEqual", 7}, {"Always", 8},
};
constexpr Named<int32_t> kStencilOperations[] = {
    {"Keep", 0},    {"Zero", 1},   {"Replace", 2},  {"IncrSat", 3},
    {"DecrSat", 4}, {"Invert", 5}, {"IncrWrap", 6}, {"DecrWrap", 7},
};
constexpr Named<int32_t> kBlendFactors[] = {
    {"Zero", 0},     {"One", 1},           {"DstColor", 2},         {"SrcColor", 3},
    {"OneMinusDstColor", 4}, {"SrcAlpha", 5}, {"OneMinusSrcColor", 6}, {"DstAlpha", 7},
    {"OneMinusDstAlpha", 8}, {"SrcAlphaSaturate", 9}, {"OneMinusSrcAlpha", 10},
};
constexpr Named<int32_t> kBlendOperations[] = {
    {"Add", 0}, {"Sub", 1}, {"RevSub", 2}, {"Min", 3}, {"Max", 4},
};
constexpr Named<int32_t> kCullModes[] = {{"Off", 0}, {"Front", 1}, {"Back", 2}};
constexpr Named<int32_t> kFogModes[] = {{"Global", -1}, {"Off", 0}, {"Linear", 1}, {"Exp", 2}, {"Exp2", 3}};
constexpr Named<CombinerSource> kCombinerSources[] = {
    {"Previous", CombinerSource::Previous},
    {"Texture", CombinerSource::Texture},
    {"Constant", CombinerSource::Constant},
    {"Primary", CombinerSource::Primary},
};
constexpr const char* kDefaultTextures[] = {"white", "black", "red",  "gray", "grey", "grayscaleRamp",
                                            "greyscaleRamp", "bump", ""};

constexpr uint32_t kThreeArgumentForm = 0x8000;

struct CombinerTerm
{
    CombinerSource source = CombinerSource::Previous;
    CombinerOperand operand = CombinerOperand::Color;
};

class Parser
{
public:
    explicit Parser(std::string_view text) : m_Scanner(text) { Advance(); }

    bool ParseShader(ShaderDefinition& shader);
    bool ParseCombine(uint32_t& color, uint32_t& alpha);
    bool AtEnd() const { return m_Current.kind == TokenKind::End; }
    const ParseError& GetError() const { return m_Error; }

private:
    void Advance() { m_Current = m_Scanner.Next(); }
    bool Fail(std::string message)
    {
        if (m_Error.message.empty())
        {
            m_Error.line = m_Current.line;
            m_Error.message = m_Current.kind == TokenKind::Error ? m_Current.text : std::move(message);
        }
        return false;
    }
    std::string Describe() const
    {
        switch (m_Current.kind)
        {
        case TokenKind::End: return "the end of the text";
        case TokenKind::String: return "a string";
        case TokenKind::Number: return "the number " + m_Current.text;
        default: return "'" + m_Current.text + "'";
        }
    }
    bool ExpectSymbol(char symbol)
    {
        if (!m_Current.IsSymbol(symbol))
            return Fail(std::string("expected '") + symbol + "' but found " + Describe());
        Advance();
        return true;
    }
    bool SkipSymbol(char symbol)
    {
        if (!m_Current.IsSymbol(symbol))
            return false;
        Advance();
        return true;
    }
    // Takes the keyword when it is the current token.
    bool SkipWord(const char* word)
    {
        if (!m_Current.IsWord(word))
            return false;
        Advance();
        return true;
    }
    bool ExpectString(std::string& out, const char* what)
    {
        if (m_Current.kind != TokenKind::String)
            return Fail(std::string("expected ") + what + " (a quoted string) but found " + Describe());
        out = std::move(m_Current.text);
        Advance();
        return true;
    }
    bool ExpectWord(std::string& out, const char* what)
    {
        if (m_Current.kind != TokenKind::Word)
            return Fail(std::string("expected ") + what + " but found " + Describe());
        out = std::move(m_Current.text);
        Advance();
        return true;
    }
    bool ExpectNumber(float& out, const char* what)
    {
        if (m_Current.kind != TokenKind::Number)
            return Fail(std::string("expected ") + what + " (a number) but found " + Describe());
        if (!std::isfinite(m_Current.number) || std::fabs(m_Current.number) > 3.0e38)
            return Fail("the number " + m_Current.text + " is out of range");
        out = static_cast<float>(m_Current.number);
        Advance();
        return true;
    }
    bool Open()
    {
        if (!ExpectSymbol('{'))
            return false;
        if (++m_Depth > kMaxNesting)
            return Fail("blocks nest deeper than " + std::to_string(kMaxNesting));
        return true;
    }
    // True at the closing brace of the current block (which it consumes).
    bool Closes()
    {
        if (!m_Current.IsSymbol('}'))
            return false;
        --m_Depth;
        Advance();
        return true;
    }
    bool Unknown(const char* where)
    {
        if (m_Current.kind == TokenKind::End)
            return Fail(std::string("the text ends inside ") + where);
        return Fail("unknown " + Describe() + " in " + where);
    }
    template <class T, size_t N>
    bool ExpectNamed(const Named<T> (&table)[N], T& out, const char* what)
    {
        if (m_Current.kind == TokenKind::Word)
            if (std::optional<T> value = FindNamed(table, m_Current.text))
            {
                out = *value;
                Advance();
                return true;
            }
        return Fail(std::string("unknown ") + what + " " + Describe());
    }
    // A named value, a number in [0, maximum], or a property reference recorded against the field.
    template <size_t N>
    bool ExpectStateValue(const Named<int32_t> (&table)[N], int32_t maximum, int32_t& out, const char* what,
                          ShaderStateField field, ShaderPassStateDefinition& state)
    {
        if (m_Current.IsSymbol('['))
            return ExpectReference(field, state);
        if (m_Current.kind == TokenKind::Number)
        {
            const double value = m_Current.number;
            if (value < 0 || value > maximum || value != std::floor(value))
                return Fail(std::string("the ") + what + " " + m_Current.text + " is out of range");
            out = static_cast<int32_t>(value);
            Advance();
            return true;
        }
        return ExpectNamed(table, out, what);
    }
    bool ExpectPropertyName(int32_t& nameID)
    {
        std::string name;
        if (!ExpectSymbol('[') || !ExpectWord(name, "a property name") || !ExpectSymbol(']'))
            return false;
        nameID = FastPropertyName::FromString(name.c_str());
        return true;
    }
    bool ExpectReference(ShaderStateField field, ShaderPassStateDefinition& state)
    {
        int32_t nameID = -1;
        if (!ExpectPropertyName(nameID))
            return false;
        for (ShaderStatePropertyReference& reference : state.propertyStates)
            if (reference.field == field)
            {
                reference.nameID = nameID;
                return true;
            }
        state.propertyStates.push_back({field, nameID});
        return true;
    }
    void ForgetReference(ShaderStateField field, ShaderPassStateDefinition& state)
    {
        std::erase_if(state.propertyStates,
                      [field](const ShaderStatePropertyReference& reference) { return reference.field == field; });
    }
    bool ExpectOnOff(bool& out, const char* what)
    {
        if (m_Current.IsWord("On") || m_Current.IsWord("Off"))
        {
            out = m_Current.IsWord("On");
            Advance();
            return true;
        }
        return Fail(std::string("expected On or Off after ") + what + " but found " + Describe());
    }
    bool ExpectFloatReference(FloatPropertyReference& out, const char* what)
    {
        out = FloatPropertyReference();
        if (m_Current.IsSymbol('['))
            return ExpectPropertyName(out.nameID);
        return ExpectNumber(out.value, what);
    }
    bool ExpectColor(ColorPropertyReference& out);
    bool ExpectVector(float (&values)[4]);

    bool ParseProperties(ShaderDefinition& shader);
    bool ParseProperty(ShaderDefinition& shader);
    bool ParseSubShader(ShaderDefinition& shader);
    bool ParsePass(ShaderPassDefinition& pass);
    bool ParseTags(ShaderTagList& tags);
    // A render-state command; false when the current word is none (without an error) or on error.
    bool ParseStateCommand(ShaderPassStateDefinition& state, bool& handled);
    bool ParseFixedFunctionCommand(ShaderPassStateDefinition& state, bool& handled);
    bool ParseStencil(ShaderPassStateDefinition& state);
    bool ParseFog(ShaderPassStateDefinition& state);
    bool ParseMaterialBlock(ShaderPassStateDefinition& state);
    bool ParseBindChannels(ShaderPassStateDefinition& state);
    bool ParseSetTexture(ShaderPassStateDefinition& state);
    bool ParseProgram(ShaderPassDefinition& pass);
    bool ParseCombinerTerm(CombinerTerm& term);
    bool ParseCombinerExpression(uint32_t& word);

    Scanner m_Scanner;
    Token m_Current;
    ParseError m_Error;
    int m_Depth = 0;
};

bool Parser::ExpectColor(ColorPropertyReference& out)
{
    out = ColorPropertyReference();
    if (m_Current.IsSymbol('['))
        return ExpectPropertyName(out.wholeNameID);
    float values[4];
    if (!ExpectVector(values))
        return false;
    out = ConstantColor(values[0], values[1], values[2], values[3]);
    return true;
}

bool Parser::ExpectVector(float (&values)[4])
{
    if (!ExpectSymbol('('))
        return false;
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0 && !ExpectSymbol(','))
            return false;
        if (!ExpectNumber(values[i], "a vector component"))
            return false;
    }
    return ExpectSymbol(')');
}

bool Parser::ParseShader(ShaderDefinition& shader)
{
    if (!m_Current.IsWord("Shader"))
        return Fail("expected 'Shader' but found " + Describe());
    Advance();
    if (!ExpectString(shader.name, "the shader's name"))
        return false;
    if (shader.name.empty())
        return Fail("the shader's name is empty");
    if (!Open())
        return false;
    bool sawFallback = false;
    while (!Closes())
    {
        if (SkipWord("Properties"))
        {
            if (!ParseProperties(shader))
                return false;
        }
        else if (m_Current.IsWord("SubShader"))
        {
            Advance();
            if (shader.subShaders.size() >= kMaxSubShaders)
                return Fail("more than " + std::to_string(kMaxSubShaders) + " subshaders");
            if (!ParseSubShader(shader))
                return false;
        }
        else if (m_Current.IsWord("Dependency"))
        {
            Advance();
            std::string key, name;
            if (!ExpectString(key, "the dependency's key") || !ExpectSymbol('=') ||
                !ExpectString(name, "the dependency's shader"))
                return false;
            if (shader.dependencies.size() >= kMaxDependencies)
                return Fail("more than " + std::to_string(kMaxDependencies) + " dependencies");
            shader.dependencies.emplace_back(std::move(key), std::move(name));
        }
        else if (m_Current.IsWord("Fallback"))
        {
            Advance();
            if (sawFallback)
                return Fail("a second Fallback");
            sawFallback = true;
            if (m_Current.IsWord("Off"))
                Advance();
            else if (!ExpectString(shader.fallback, "the fallback shader's name"))
                return false;
        }
        else
            return Unknown("the shader");
    }
    if (shader.subShaders.empty())
        return Fail("the shader has no SubShader");
    if (!AtEnd())
        return Fail("unexpected " + Describe() + " after the shader");
    return true;
}

bool Parser::ParseProperties(ShaderDefinition& shader)
{
    if (!Open())
        return false;
    while (!Closes())
        if (!ParseProperty(shader))
            return false;
    return true;
}

bool Parser::ParseProperty(ShaderDefinition& shader)
{
    // Attributes such as [HideInInspector] or [PerRendererData] are for editors.
    while (m_Current.IsSymbol('['))
    {
        std::string attribute;
        Advance();
        if (!ExpectWord(attribute, "an attribute") || !ExpectSymbol(']'))
            return false;
    }
    if (m_Current.kind == TokenKind::End)
        return Fail("the text ends inside Properties");
    ShaderPropertyDefinition property;
    if (!ExpectWord(property.name, "a property name") || !ExpectSymbol('(') ||
        !ExpectString(property.description, "the property's description") || !ExpectSymbol(','))
        return false;
    for (const ShaderPropertyDefinition& other : shader.properties)
        if (other.name == property.name)
            return Fail("the property " + property.name + " is declared twice");
    if (shader.properties.size() >= kMaxProperties)
        return Fail("more than " + std::to_string(kMaxProperties) + " properties");

    std::string kind;
    if (!ExpectWord(kind, "a property kind"))
        return false;
    if (EqualsIgnoringCase(kind, "Color") || EqualsIgnoringCase(kind, "Vector"))
        property.kind = EqualsIgnoringCase(kind, "Color") ? ShaderPropertyKind::Color : ShaderPropertyKind::Vector;
    else if (EqualsIgnoringCase(kind, "Float") || EqualsIgnoringCase(kind, "Int"))
        property.kind = ShaderPropertyKind::Float;
    else if (EqualsIgnoringCase(kind, "Range"))
    {
        property.kind = ShaderPropertyKind::Range;
        float minimum = 0, maximum = 0;
        if (!ExpectSymbol('(') || !ExpectNumber(minimum, "the range's minimum") || !ExpectSymbol(',') ||
            !ExpectNumber(maximum, "the range's maximum") || !ExpectSymbol(')'))
            return false;
        property.defaultValue[1] = minimum;
        property.defaultValue[2] = maximum;
    }
    else if (EqualsIgnoringCase(kind, "2D") || EqualsIgnoringCase(kind, "Cube") || EqualsIgnoringCase(kind, "3D"))
    {
        property.kind = ShaderPropertyKind::Texture;
        property.dimension = EqualsIgnoringCase(kind, "2D")     ? TextureDimension::Tex2D
                             : EqualsIgnoringCase(kind, "Cube") ? TextureDimension::Cube
                                                                : TextureDimension::Tex3D;
    }
    else
    {
        m_Error = {m_Current.line, "unknown property kind '" + kind + "'"};
        return false;
    }
    if (!ExpectSymbol(')') || !ExpectSymbol('='))
        return false;

    switch (property.kind)
    {
    case ShaderPropertyKind::Color:
    case ShaderPropertyKind::Vector:
        if (!ExpectVector(property.defaultValue))
            return false;
        break;
    case ShaderPropertyKind::Float:
    case ShaderPropertyKind::Range:
        if (!ExpectNumber(property.defaultValue[0], "the property's default"))
            return false;
        break;
    case ShaderPropertyKind::Texture:
    {
        const int line = m_Current.line;
        if (!ExpectString(property.defaultTexture, "the default texture's name"))
            return false;
        bool known = false;
        for (const char* name : kDefaultTextures)
            known = known || property.defaultTexture == name;
        if (!known)
        {
            m_Error = {line, "unknown default texture \"" + property.defaultTexture + "\""};
            return false;
        }
        // Texture options (texture coordinate generation and the like) are for editors.
        if (m_Current.IsSymbol('{'))
        {
            if (!Open())
                return false;
            while (!Closes())
            {
                if (m_Current.kind != TokenKind::Word)
                    return Unknown("the texture's options");
                Advance();
            }
        }
        break;
    }
    }
    shader.properties.push_back(std::move(property));
    return true;
}

bool Parser::ParseTags(ShaderTagList& tags)
{
    if (!Open())
        return false;
    while (!Closes())
    {
        std::string name, value;
        if (!ExpectString(name, "a tag name") || !ExpectSymbol('=') || !ExpectString(value, "the tag's value"))
            return false;
        if (name.empty() || value.empty())
            return Fail("a tag with an empty name or value");
        if (tags.size() >= kMaxTags)
            return Fail("more than " + std::to_string(kMaxTags) + " tags");
        tags.emplace_back(std::move(name), std::move(value));
    }
    return true;
}

bool Parser::ParseSubShader(ShaderDefinition& shader)
{
    if (!Open())
        return false;
    SubShaderDefinition subShader;
    // What the subshader sets before its passes is where each pass starts from.
    ShaderPassStateDefinition shared;
    while (!Closes())
    {
        bool handled = false;
        if (SkipWord("Tags"))
        {
            if (!ParseTags(subShader.tags))
                return false;
        }
        else if (m_Current.IsWord("LOD"))
        {
            Advance();
            float lod = 0;
            if (!ExpectNumber(lod, "the level of detail"))
                return false;
            if (lod < 0 || lod > 1.0e6f)
                return Fail("the level of detail is out of range");
            subShader.lod = static_cast<int>(lod);
        }
        else if (m_Current.IsWord("Pass"))
        {
            Advance();
            if (subShader.passes.size() >= kMaxPassesPerSubShader)
                return Fail("more than " + std::to_string(kMaxPassesPerSubShader) + " passes");
            ShaderPassDefinition pass;
            pass.state = shared;
            if (!ParsePass(pass))
                return false;
            subShader.passes.push_back(std::move(pass));
        }
        else if (!ParseStateCommand(shared, handled))
            return false;
        else if (!handled)
        {
            if (!ParseFixedFunctionCommand(shared, handled))
                return false;
            if (!handled)
                return Unknown("the SubShader");
        }
    }
    shader.subShaders.push_back(std::move(subShader));
    return true;
}

bool Parser::ParsePass(ShaderPassDefinition& pass)
{
    if (!Open())
        return false;
    while (!Closes())
    {
        bool handled = false;
        if (SkipWord("Name"))
        {
            if (!ExpectString(pass.name, "the pass's name"))
                return false;
        }
        else if (m_Current.IsWord("Tags"))
        {
            Advance();
            if (!ParseTags(pass.tags))
                return false;
        }
        else if (m_Current.IsWord("Program"))
        {
            Advance();
            if (!ParseProgram(pass))
                return false;
        }
        else if (!ParseStateCommand(pass.state, handled))
            return false;
        else if (!handled)
        {
            if (!ParseFixedFunctionCommand(pass.state, handled))
                return false;
            if (!handled)
                return Unknown("the Pass");
        }
    }
    return true;
}

bool Parser::ParseStateCommand(ShaderPassStateDefinition& state, bool& handled)
{
    handled = true;
    if (SkipWord("Cull"))
    {
        ForgetReference(ShaderStateField::CullMode, state);
        return ExpectStateValue(kCullModes, 2, state.raster.cullMode, "cull mode", ShaderStateField::CullMode, state);
    }
    if (SkipWord("ZWrite"))
    {
        ForgetReference(ShaderStateField::ZWrite, state);
        if (m_Current.IsSymbol('['))
            return ExpectReference(ShaderStateField::ZWrite, state);
        return ExpectOnOff(state.depth.depthWrite, "ZWrite");
    }
    if (SkipWord("ZTest"))
    {
        ForgetReference(ShaderStateField::ZTest, state);
        // Switching the depth test off passes every fragment.
        if (m_Current.IsWord("Off"))
        {
            Advance();
            state.depth.depthFunc = 8;
            return true;
        }
        return ExpectStateValue(kComparisons, 8, state.depth.depthFunc, "comparison", ShaderStateField::ZTest, state);
    }
    if (SkipWord("Blend"))
    {
        for (ShaderStateField field : {ShaderStateField::SrcBlend, ShaderStateField::DstBlend,
                                       ShaderStateField::SrcBlendAlpha, ShaderStateField::DstBlendAlpha})
            ForgetReference(field, state);
        if (m_Current.IsWord("Off"))
        {
            Advance();
            state.blend.srcBlend = state.blend.srcBlendAlpha = 1;
            state.blend.dstBlend = state.blend.dstBlendAlpha = 0;
            return true;
        }
        GfxBlendState& blend = state.blend;
        if (!ExpectStateValue(kBlendFactors, 10, blend.srcBlend, "blend factor", ShaderStateField::SrcBlend, state) ||
            !ExpectStateValue(kBlendFactors, 10, blend.dstBlend, "blend factor", ShaderStateField::DstBlend, state))
            return false;
        if (SkipSymbol(','))
            return ExpectStateValue(kBlendFactors, 10, blend.srcBlendAlpha, "blend factor",
                                    ShaderStateField::SrcBlendAlpha, state) &&
                   ExpectStateValue(kBlendFactors, 10, blend.dstBlendAlpha, "blend factor",
                                    ShaderStateField::DstBlendAlpha, state);
        blend.srcBlendAlpha = blend.srcBlend;
        blend.dstBlendAlpha = blend.dstBlend;
        for (auto [colour, alpha] : {std::pair{ShaderStateField::SrcBlend, ShaderStateField::SrcBlendAlpha},
                                     std::pair{ShaderStateField::DstBlend, ShaderStateField::DstBlendAlpha}})
            for (size_t i = 0, count = state.propertyStates.size(); i < count; ++i)
                if (state.propertyStates[i].field == colour)
                    state.propertyStates.push_back({alpha, state.propertyStates[i].nameID});
        return true;
    }
    if (SkipWord("BlendOp"))
    {
        ForgetReference(ShaderStateField::BlendOp, state);
        if (!ExpectStateValue(kBlendOperations, 4, state.blend.blendOp, "blend operation", ShaderStateField::BlendOp,
                              state))
            return false;
        state.blend.blendOpAlpha = state.blend.blendOp;
        if (SkipSymbol(','))
            return ExpectNamed(kBlendOperations, state.blend.blendOpAlpha, "blend operation");
        return true;
    }
    if (SkipWord("ColorMask"))
    {
        ForgetReference(ShaderStateField::ColorMask, state);
        if (m_Current.IsSymbol('['))
            return ExpectReference(ShaderStateField::ColorMask, state);
        if (m_Current.kind == TokenKind::Number && m_Current.text == "0")
        {
            Advance();
            state.blend.renderTargetWriteMask = 0;
            return true;
        }
        if (m_Current.kind != TokenKind::Word)
            return Fail("expected a colour mask (RGBA letters or 0) but found " + Describe());
        uint32_t mask = 0;
        for (const char c : m_Current.text)
        {
            const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            const uint32_t bit = upper == 'R' ? 8u : upper == 'G' ? 4u : upper == 'B' ? 2u : upper == 'A' ? 1u : 0u;
            if (bit == 0)
                return Fail("unknown colour mask '" + m_Current.text + "'");
            mask |= bit;
        }
        state.blend.renderTargetWriteMask = mask;
        Advance();
        return true;
    }
    if (SkipWord("Offset"))
    {
        ForgetReference(ShaderStateField::OffsetFactor, state);
        ForgetReference(ShaderStateField::OffsetUnits, state);
        float factor = 0, units = 0;
        if (m_Current.IsSymbol('['))
        {
            if (!ExpectReference(ShaderStateField::OffsetFactor, state))
                return false;
        }
        else if (!ExpectNumber(factor, "the offset factor"))
            return false;
        if (!ExpectSymbol(','))
            return false;
        if (m_Current.IsSymbol('['))
        {
            if (!ExpectReference(ShaderStateField::OffsetUnits, state))
                return false;
        }
        else if (!ExpectNumber(units, "the offset units"))
            return false;
        if (std::fabs(units) > 1.0e6f)
            return Fail("the offset units are out of range");
        state.raster.slopeScaledDepthBias = factor;
        state.raster.depthBias = static_cast<int32_t>(units);
        return true;
    }
    if (SkipWord("AlphaTest"))
    {
        if (m_Current.IsWord("Off"))
        {
            Advance();
            state.blend.alphaTest = 0;
            return true;
        }
        if (!ExpectNamed(kComparisons, state.blend.alphaTest, "comparison"))
            return false;
        state.alphaTestReference = FloatPropertyReference();
        if (m_Current.kind == TokenKind::Number || m_Current.IsSymbol('['))
            return ExpectFloatReference(state.alphaTestReference, "the alpha test's reference");
        return true;
    }
    if (SkipWord("Stencil"))
        return ParseStencil(state);
    if (SkipWord("Fog"))
        return ParseFog(state);
    handled = false;
    return true;
}

bool Parser::ParseStencil(ShaderPassStateDefinition& state)
{
    if (!Open())
        return false;
    state.hasStencil = true;
    GfxStencilState& stencil = state.stencil;
    stencil.stencilEnable = true;
    while (!Closes())
    {
        if (m_Current.IsWord("Ref") || m_Current.IsWord("ReadMask") || m_Current.IsWord("WriteMask"))
        {
            const ShaderStateField field = m_Current.IsWord("Ref")        ? ShaderStateField::StencilRef
                                           : m_Current.IsWord("ReadMask") ? ShaderStateField::StencilReadMask
                                                                          : ShaderStateField::StencilWriteMask;
            Advance();
            ForgetReference(field, state);
            if (m_Current.IsSymbol('['))
            {
                if (!ExpectReference(field, state))
                    return false;
                continue;
            }
            float value = 0;
            const std::string text = m_Current.text;
            if (!ExpectNumber(value, "a stencil value"))
                return false;
            if (value < 0 || value > 255 || value != std::floor(value))
            {
                m_Error = {m_Current.line, "the stencil value " + text + " is out of range (0 to 255)"};
                return false;
            }
            const int32_t byte = static_cast<int32_t>(value);
            if (field == ShaderStateField::StencilRef)
                state.stencilReference = byte;
            else if (field == ShaderStateField::StencilReadMask)
                stencil.readMask = static_cast<uint8_t>(byte);
            else
                stencil.writeMask = static_cast<uint8_t>(byte);
        }
        else if (m_Current.IsWord("Comp"))
        {
            Advance();
            ForgetReference(ShaderStateField::StencilComp, state);
            if (!ExpectStateValue(kComparisons, 8, stencil.stencilFuncFront, "stencil comparison",
                                  ShaderStateField::StencilComp, state))
                return false;
            stencil.stencilFuncBack = stencil.stencilFuncFront;
        }
        else if (m_Current.IsWord("Pass") || m_Current.IsWord("Fail") || m_Current.IsWord("ZFail"))
        {
            const ShaderStateField field = m_Current.IsWord("Pass")   ? ShaderStateField::StencilPass
                                           : m_Current.IsWord("Fail") ? ShaderStateField::StencilFail
                                                                      : ShaderStateField::StencilZFail;
            Advance();
            ForgetReference(field, state);
            int32_t& front = field == ShaderStateField::StencilPass   ? stencil.stencilPassOpFront
                             : field == ShaderStateField::StencilFail ? stencil.stencilFailOpFront
                                                                      : stencil.stencilZFailOpFront;
            int32_t& back = field == ShaderStateField::StencilPass   ? stencil.stencilPassOpBack
                            : field == ShaderStateField::StencilFail ? stencil.stencilFailOpBack
                                                                     : stencil.stencilZFailOpBack;
            if (!ExpectStateValue(kStencilOperations, 7, front, "stencil operation", field, state))
                return false;
            back = front;
        }
        else
            return Unknown("Stencil");
    }
    return true;
}

bool Parser::ParseFog(ShaderPassStateDefinition& state)
{
    if (!Open())
        return false;
    while (!Closes())
    {
        if (SkipWord("Mode"))
        {
            if (!ExpectNamed(kFogModes, state.fogMode, "fog mode"))
                return false;
        }
        else if (m_Current.IsWord("Color"))
        {
            Advance();
            if (!ExpectColor(state.fogColor))
                return false;
        }
        else
            return Unknown("Fog");
    }
    return true;
}

bool Parser::ParseFixedFunctionCommand(ShaderPassStateDefinition& state, bool& handled)
{
    handled = true;
    if (SkipWord("Lighting"))
        return ExpectOnOff(state.lighting, "Lighting");
    if (SkipWord("SeparateSpecular"))
        return ExpectOnOff(state.separateSpecular, "SeparateSpecular");
    if (SkipWord("Material"))
        return ParseMaterialBlock(state);
    if (SkipWord("ColorMaterial"))
    {
        if (m_Current.IsWord("AmbientAndDiffuse"))
            state.colorMaterial = 2;
        else if (m_Current.IsWord("Emission"))
            state.colorMaterial = 1;
        else
            return Fail("unknown colour material " + Describe());
        Advance();
        return true;
    }
    if (SkipWord("Color"))
    {
        state.hasConstantColor = true;
        return ExpectColor(state.constantColor);
    }
    if (SkipWord("BindChannels"))
        return ParseBindChannels(state);
    if (SkipWord("SetTexture"))
        return ParseSetTexture(state);
    handled = false;
    return true;
}

bool Parser::ParseMaterialBlock(ShaderPassStateDefinition& state)
{
    if (!Open())
        return false;
    while (!Closes())
    {
        ColorPropertyReference* color = m_Current.IsWord("Diffuse")    ? &state.diffuse
                                        : m_Current.IsWord("Ambient")  ? &state.ambient
                                        : m_Current.IsWord("Specular") ? &state.specular
                                        : m_Current.IsWord("Emission") ? &state.emission
                                                                       : nullptr;
        if (color != nullptr)
        {
            Advance();
            if (!ExpectColor(*color))
                return false;
        }
        else if (m_Current.IsWord("Shininess"))
        {
            Advance();
            if (!ExpectFloatReference(state.shininess, "the shininess"))
                return false;
        }
        else
            return Unknown("Material");
    }
    return true;
}

bool Parser::ParseBindChannels(ShaderPassStateDefinition& state)
{
    if (!Open())
        return false;
    while (!Closes())
    {
        if (!m_Current.IsWord("Bind"))
            return Unknown("BindChannels");
        Advance();
        std::string source, target;
        const int line = m_Current.line;
        if (!ExpectString(source, "the bound channel") || !ExpectSymbol(',') ||
            !ExpectWord(target, "the vertex input"))
            return false;
        const auto channelOf = [](const std::string& name) {
            return EqualsIgnoringCase(name, "texcoord0") ? static_cast<int>(ShaderChannel::TexCoord0)
                                                         : ShaderChannelFromName(name.c_str());
        };
        const int channel = channelOf(source);
        const int input = StandardInputForChannel(channelOf(target));
        if (channel < 0 || input < 0)
        {
            m_Error = {line, "unknown channel binding \"" + source + "\", " + target};
            return false;
        }
        if (state.channelBindings.size() >= kMaxChannelBindings)
            return Fail("more than " + std::to_string(kMaxChannelBindings) + " channel bindings");
        state.channelBindings.emplace_back(channel, input);
    }
    return true;
}

bool Parser::ParseSetTexture(ShaderPassStateDefinition& state)
{
    if (state.textureStages.size() >= kMaxTextureStages)
        return Fail("more than " + std::to_string(kMaxTextureStages) + " texture stages");
    std::string textureName;
    if (!ExpectSymbol('[') || !ExpectWord(textureName, "a texture property") || !ExpectSymbol(']'))
        return false;
    // A stage without "combine" passes the texture on unchanged.
    const uint32_t replace = EncodeTextureCombiner(CombinerOperation::Replace, CombinerSource::Texture,
                                                   CombinerOperand::Color);
    ShaderLabTextureEnvironment stage = TextureStage(textureName.c_str(), replace, replace);
    if (!Open())
        return false;
    while (!Closes())
    {
        if (SkipWord("combine"))
        {
            if (!ParseCombine(stage.colorCombiner, stage.alphaCombiner))
                return false;
        }
        else if (m_Current.IsWord("constantColor"))
        {
            Advance();
            ColorPropertyReference color;
            if (!ExpectColor(color))
                return false;
            stage.colorVectorNameID = color.wholeNameID;
            for (int i = 0; i < 4; ++i)
                stage.colorChannels[i] = {color.channels[i].value, color.channels[i].nameID};
        }
        else if (m_Current.IsWord("matrix"))
        {
            // The stage's texture matrix comes with its texture property's binding; the named
            // matrix is accepted for compatibility.
            Advance();
            int32_t nameID = -1;
            if (!ExpectPropertyName(nameID))
                return false;
        }
        else
            return Unknown("SetTexture");
    }
    state.textureStages.push_back(stage);
    return true;
}

bool Parser::ParseProgram(ShaderPassDefinition& pass)
{
    std::string stageName;
    const int line = m_Current.line;
    if (!ExpectString(stageName, "the program's stage (\"vp\" or \"fp\")"))
        return false;
    ShaderProgramStage stage;
    if (stageName == "vp")
        stage = ShaderProgramStage::Vertex;
    else if (stageName == "fp")
        stage = ShaderProgramStage::Fragment;
    else
    {
        m_Error = {line, "unknown program stage \"" + stageName + "\""};
        return false;
    }
    if (!Open())
        return false;
    while (!Closes())
    {
        if (!m_Current.IsWord("SubProgram"))
            return Unknown("Program");
        Advance();
        ShaderProgramEntry entry;
        entry.stage = stage;
        std::string platform;
        if (!ExpectString(platform, "the subprogram's platform"))
            return false;
        if (SkipWord("Keywords"))
        {
            if (!Open())
                return false;
            while (!Closes())
            {
                std::string keyword;
                if (!ExpectString(keyword, "a keyword"))
                    return false;
                if (keyword.empty() || keyword.find(' ') != std::string::npos)
                    return Fail("the keyword \"" + keyword + "\" is empty or holds a space");
                if (entry.keywords.size() >= kMaxKeywordsPerProgram)
                    return Fail("more than " + std::to_string(kMaxKeywordsPerProgram) + " keywords");
                entry.keywords.push_back(std::move(keyword));
            }
        }
        if (!ExpectString(entry.text, "the program text"))
            return false;
        if (pass.programs.size() >= kMaxProgramsPerPass)
            return Fail("more than " + std::to_string(kMaxProgramsPerPass) + " programs in a pass");
        pass.programs.push_back(std::move(entry));
    }
    return true;
}

bool Parser::ParseCombinerTerm(CombinerTerm& term)
{
    bool oneMinus = false;
    if (SkipWord("one"))
    {
        if (!ExpectSymbol('-'))
            return false;
        oneMinus = true;
    }
    if (!ExpectNamed(kCombinerSources, term.source, "combiner source"))
        return false;
    bool alpha = false;
    if (SkipWord("alpha"))
        alpha = true;
    term.operand = oneMinus ? (alpha ? CombinerOperand::OneMinusAlpha : CombinerOperand::OneMinusColor)
                            : (alpha ? CombinerOperand::Alpha : CombinerOperand::Color);
    return true;
}

// The third argument of lerp, multiply-add and multiply-subtract is always read as an alpha.
uint32_t EncodeThreeArgument(uint32_t operation, const CombinerTerm& a, const CombinerTerm& t, const CombinerTerm& b)
{
    const bool oneMinus = t.operand == CombinerOperand::OneMinusColor || t.operand == CombinerOperand::OneMinusAlpha;
    return static_cast<uint32_t>(b.source) | static_cast<uint32_t>(b.operand) << 2 |
           static_cast<uint32_t>(t.source) << 8 | (oneMinus ? 1u : 0u) << 11 | operation << 13 | kThreeArgumentForm |
           static_cast<uint32_t>(a.source) << 16 | static_cast<uint32_t>(a.operand) << 18;
}

bool Parser::ParseCombinerExpression(uint32_t& word)
{
    CombinerTerm a, b, t;
    if (!ParseCombinerTerm(a))
        return false;
    CombinerOperation operation = CombinerOperation::Replace;
    bool threeArgument = false;
    uint32_t threeOperation = 0;
    if (m_Current.IsSymbol('*'))
    {
        Advance();
        if (!ParseCombinerTerm(b))
            return false;
        operation = CombinerOperation::Modulate;
        if (m_Current.IsSymbol('+') || m_Current.IsSymbol('-'))
        {
            threeOperation = m_Current.IsSymbol('+') ? 1u : 3u;
            Advance();
            t = b;
            if (!ParseCombinerTerm(b))
                return false;
            threeArgument = true;
        }
    }
    else if (m_Current.IsSymbol('+'))
    {
        Advance();
        operation = CombinerOperation::Add;
        if (m_Current.IsSymbol('-'))
        {
            Advance();
            operation = CombinerOperation::AddSigned;
        }
        if (!ParseCombinerTerm(b))
            return false;
    }
    else if (m_Current.IsSymbol('-'))
    {
        Advance();
        operation = CombinerOperation::Subtract;
        if (!ParseCombinerTerm(b))
            return false;
    }
    else if (m_Current.IsWord("dot3") || m_Current.IsWord("dot3rgba"))
    {
        operation = m_Current.IsWord("dot3") ? CombinerOperation::Dot3 : CombinerOperation::Dot3Rgba;
        Advance();
        if (!ParseCombinerTerm(b))
            return false;
    }
    else if (m_Current.IsWord("lerp"))
    {
        Advance();
        if (!ExpectSymbol('(') || !ParseCombinerTerm(t) || !ExpectSymbol(')') || !ParseCombinerTerm(b))
            return false;
        threeArgument = true;
        threeOperation = 0;
    }
    uint32_t scale = 1;
    if (m_Current.IsWord("Double") || m_Current.IsWord("Quad"))
    {
        scale = m_Current.IsWord("Double") ? 2u : 4u;
        Advance();
    }
    word = threeArgument ? EncodeThreeArgument(threeOperation, a, t, b)
                         : EncodeTextureCombiner(operation, a.source, a.operand, b.source, b.operand, 1);
    word = (word & 0x00FFFFFFu) | scale << 24;
    return true;
}

bool Parser::ParseCombine(uint32_t& color, uint32_t& alpha)
{
    if (!ParseCombinerExpression(color))
        return false;
    alpha = color;
    if (SkipSymbol(','))
        return ParseCombinerExpression(alpha);
    return true;
}
} // namespace

bool ParseShaderText(std::string_view text, ShaderDefinition& shader, ParseError& error)
{
    shader = ShaderDefinition();
    Parser parser(text);
    if (parser.ParseShader(shader))
        return true;
    error = parser.GetError();
    return false;
}

bool ParseCombineExpression(std::string_view text, uint32_t& colorCombiner, uint32_t& alphaCombiner,
                            std::string& message)
{
    Parser parser(text);
    if (!parser.ParseCombine(colorCombiner, alphaCombiner))
    {
        message = parser.GetError().message;
        return false;
    }
    if (!parser.AtEnd())
    {
        message = "unexpected text after the combiner";
        return false;
    }
    return true;
}
} // namespace Tinctura
