#include "Runtime/Gfx/Metal/FogPatchMetal.h"

#include "Runtime/Foundation/Log/FormatString.h"

namespace
{
constexpr const char* kUniformsArgument = "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]]";
constexpr const char* kFogArgumentFormat = "constant metalFogStruct& _mtl_fog [[buffer(%d)]], ";
constexpr const char* kReturnOutput = "return _mtl_o;";
constexpr int kVertexFogBufferIndex = 6;
constexpr int kFragmentFogBufferIndex = 1;

// Inserts text right before the first occurrence of the landmark; false when it is missing.
bool InsertBefore(std::string& source, const char* landmark, const std::string& text)
{
    const size_t position = source.find(landmark);
    if (position == std::string::npos)
        return false;
    source.insert(position, text);
    return true;
}

const char* VertexFogFactor(int fogMode)
{
    switch (fogMode)
    {
    case 1:
        return "  _mtl_o.fogVar = saturate (_mtl_fog.fogParams.z * _mtl_o.gl_Position.z + _mtl_fog.fogParams.w);\n";
    case 2:
        return "  float _patchFog = _mtl_fog.fogParams.y * _mtl_o.gl_Position.z;\n"
               "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n";
    case 3:
        return "  float _patchFog = _mtl_fog.fogParams.x * _mtl_o.gl_Position.z;\n"
               "  _patchFog = _patchFog * _patchFog;\n"
               "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n";
    default:
        return "";
    }
}
} // namespace

bool AddFogVarMember(std::string& source, bool outputStruct)
{
    const char* header = outputStruct ? "struct xlatMtlShaderOutput {" : "struct xlatMtlShaderInput {";
    const size_t start = source.find(header);
    if (start == std::string::npos)
        return false;
    const size_t end = source.find("};", start);
    if (end == std::string::npos)
        return false;
    source.insert(end, "  half fogVar;\n");
    return true;
}

bool PatchVertexShaderFog(std::string& source, int fogMode)
{
    if (!InsertBefore(source, "vertex xlatMtlShaderOutput", "struct metalFogStruct { float4 fogParams; };\n"))
        return false;
    if (!InsertBefore(source, kUniformsArgument, FormatString(kFogArgumentFormat, kVertexFogBufferIndex)))
        return false;
    if (!AddFogVarMember(source, true))
        return false;
    if (source.find("float4 gl_Position [[position]]") == std::string::npos)
        return false;
    return InsertBefore(source, kReturnOutput, VertexFogFactor(fogMode));
}

bool PatchFragmentShaderFog(std::string& source)
{
    if (!InsertBefore(source, "fragment xlatMtlShaderOutput", "struct metalFogStruct { half4 fogColor; };\n"))
        return false;
    if (!InsertBefore(source, kUniformsArgument, FormatString(kFogArgumentFormat, kFragmentFogBufferIndex)))
        return false;
    if (!AddFogVarMember(source, false))
        return false;
    if (source.find("half4 _glesFragData_0 [[color(0)]]") == std::string::npos)
        return false;
    return InsertBefore(source, kReturnOutput,
                        "  _mtl_o._glesFragData_0.rgb = mix (_mtl_fog.fogColor.rgb, _mtl_o._glesFragData_0.rgb, "
                        "_mtl_i.fogVar);\n");
}
