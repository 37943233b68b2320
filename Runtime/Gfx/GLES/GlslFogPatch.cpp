#include "Runtime/Gfx/GLES/GlslFogPatch.h"

#include "Runtime/Gfx/GLES/GlslStageSection.h"

#include <algorithm>
#include <climits>

namespace
{
// "out"/"in" replace "varying" from this version on.
constexpr int kFirstVersionWithInOut = 150;

bool IsFogBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* VertexDeclarations(bool premultiplied, bool inOut)
{
    if (premultiplied)
        return inOut ? "uniform highp vec4 _kesto_FogParams;\nuniform lowp vec4 _kesto_FogColor;\n"
                       "out lowp vec4 _kesto_FogColorPreMul;\nout lowp vec4 _kesto_FogVar;\n"
                     : "uniform highp vec4 _kesto_FogParams;\nuniform lowp vec4 _kesto_FogColor;\n"
                       "varying lowp vec4 _kesto_FogColorPreMul;\nvarying lowp vec4 _kesto_FogVar;\n";
    return inOut ? "uniform highp vec4 _kesto_FogParams;\nout lowp float _kesto_FogVar;\n"
                 : "uniform highp vec4 _kesto_FogParams;\nvarying lowp float _kesto_FogVar;\n";
}

const char* FragmentDeclarations(bool premultiplied, bool inOut)
{
    if (premultiplied)
        return inOut ? "in lowp vec4 _kesto_FogColorPreMul;\nin lowp vec4 _kesto_FogVar;\n"
                     : "varying lowp vec4 _kesto_FogColorPreMul;\nvarying lowp vec4 _kesto_FogVar;\n";
    return inOut ? "uniform lowp vec4 _kesto_FogColor;\nin lowp float _kesto_FogVar;\n"
                 : "uniform lowp vec4 _kesto_FogColor;\nvarying lowp float _kesto_FogVar;\n";
}

const char* FogComputation(int fogMode, bool premultiplied)
{
    switch (fogMode)
    {
    case 1:
        return premultiplied ? "  _kesto_FogVar = vec4(clamp (_kesto_FogParams.z * gl_Position.z + _kesto_FogParams.w, "
                               "0.0, 1.0)); _kesto_FogVar.a = 1.0;\n"
                               "  _kesto_FogColorPreMul = _kesto_FogColor * (vec4(1.0)-_kesto_FogVar);\n"
                             : "  _kesto_FogVar = clamp (_kesto_FogParams.z * gl_Position.z + _kesto_FogParams.w, "
                               "0.0, 1.0);\n";
    case 2:
        return premultiplied ? "  float _patchFog = _kesto_FogParams.y * gl_Position.z;\n"
                               "  _kesto_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _kesto_FogVar.a = 1.0;\n"
                               "  _kesto_FogColorPreMul = _kesto_FogColor * (vec4(1.0)-_kesto_FogVar);\n"
                             : "  float _patchFog = _kesto_FogParams.y * gl_Position.z;\n"
                               "  _kesto_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    case 3:
        return premultiplied ? "  float _patchFog = _kesto_FogParams.x * gl_Position.z;\n"
                               "  _patchFog = _patchFog * _patchFog;\n"
                               "  _kesto_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _kesto_FogVar.a = 1.0;\n"
                               "  _kesto_FogColorPreMul = _kesto_FogColor * (vec4(1.0)-_kesto_FogVar);\n"
                             : "  float _patchFog = _kesto_FogParams.x * gl_Position.z;\n"
                               "  _patchFog = _patchFog * _patchFog;\n"
                               "  _kesto_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    default:
        return "";
    }
}

// The first output name the fragment text writes, in order of preference; null for none.
const char* FragmentOutputName(const std::string& fragmentText)
{
    for (const char* name : {"gl_FragData[0]", "gl_FragColor", "_glesFragData[0]", "_glesFragColor"})
    {
        if (fragmentText.find(name) != std::string::npos)
            return name;
    }
    return nullptr;
}
} // namespace

int ReadGlslVersion(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && IsFogBlank(text[at]))
        ++at;
    if (at < text.size() && text[at] == '#')
    {
        ++at;
        while (at < text.size() && IsFogBlank(text[at]))
            ++at;
    }
    if (text.compare(at, 7, "version") != 0)
        return 0;
    at += 7;
    while (at < text.size() && IsFogBlank(text[at]))
        ++at;
    long long version = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    {
        // A number too large for any version saturates instead of overflowing.
        version = std::min<long long>(version * 10 + (text[at] - '0'), INT_MAX);
        ++at;
    }
    return static_cast<int>(version);
}

bool SkipStatement(const std::string& text, size_t& position)
{
    const size_t end = text.find(';', position);
    if (end == std::string::npos)
        return false;
    position = end + 1;
    while (position < text.size() && (text[position] == '\n' || text[position] == '\r'))
        ++position;
    return position < text.size();
}

void ReplaceAllFrom(std::string& text, const std::string& what, const std::string& with, size_t start)
{
    if (what.empty())
        return;
    size_t at = text.find(what, start);
    while (at != std::string::npos)
    {
        text.replace(at, what.size(), with);
        at = text.find(what, at + with.size());
    }
}

bool HasRoomForFogVaryings(const std::string& vertexText, int maxVaryingVectors)
{
    long long needed = 2;
    for (size_t at = vertexText.find("varying "); at != std::string::npos; at = vertexText.find("varying ", at + 7))
        ++needed;
    return maxVaryingVectors >= needed;
}

bool PatchShaderFog(std::string& vertexText, std::string& fragmentText, int fogMode, bool premultiplied)
{
    const size_t vertexHead = SkipPreprocessorHead(vertexText);
    const size_t fragmentHead = SkipPreprocessorHead(fragmentText);
    const int version = ReadGlslVersion(premultiplied ? vertexText : fragmentText);
    const bool inOut = version >= kFirstVersionWithInOut;
    vertexText.insert(vertexHead, VertexDeclarations(premultiplied, inOut));
    fragmentText.insert(fragmentHead, FragmentDeclarations(premultiplied, inOut));

    size_t position = vertexText.find("gl_Position");
    if (position == std::string::npos || !SkipStatement(vertexText, position))
        return false;
    vertexText.insert(position, FogComputation(fogMode, premultiplied));

    const char* outputName = FragmentOutputName(fragmentText);
    if (outputName == nullptr)
        return false;
    const size_t main = fragmentText.find("main");
    const size_t brace = main == std::string::npos ? std::string::npos : fragmentText.find('{', main);
    if (brace == std::string::npos)
        return false;
    const std::string local = "\nlowp vec4 _patchFragColor;\n";
    fragmentText.insert(brace + 1, local);
    const std::string output = outputName;
    ReplaceAllFrom(fragmentText, output, "_patchFragColor", brace + 1);

    // The closing brace of main; one must follow its opening brace.
    const size_t last = fragmentText.rfind('}');
    if (last == std::string::npos || last <= brace + local.size())
        return false;
    // The blend goes before the line break that ends main's last statement; a text written
    // without one gets it just before the brace, so that the statement before stays whole.
    const size_t blendAt = IsFogBlank(fragmentText[last - 1]) ? last - 1 : last;
    const std::string blend =
        premultiplied ? "\n  " + output + " = _patchFragColor * _kesto_FogVar + _kesto_FogColorPreMul;\n"
                      : "\n  _patchFragColor.rgb = mix (_kesto_FogColor.rgb, _patchFragColor.rgb, _kesto_FogVar); " +
                            output + " = _patchFragColor;\n";
    fragmentText.insert(blendAt, blend);
    return true;
}
