#include "Tools/DataTool/ShaderSeeds.h"

#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"

#include <cctype>
#include <filesystem>
#include <fstream>

namespace
{
bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(file);
}

// One small text per construct the built-in shaders do not use.
constexpr std::pair<const char*, const char*> kConstructs[] = {
    {"vertex_color_only", "Shader \"Vertex Color Only\"{Subshader{BindChannels{Bind \"vertex\", vertex Bind "
                          "\"color\", color}Pass{}}}"},
    {"fixed_function",
     "Shader \"Seed/Fixed\" { Properties { _Color (\"c\", Color) = (1,1,1,1) _MainTex (\"t\", 2D) = \"white\" {} "
     "_Shininess (\"s\", Range(0.01, 1)) = 0.5 }\n SubShader { Lighting On SeparateSpecular On\n"
     " Pass { Material { Diffuse [_Color] Ambient (0.2, 0.2, 0.2, 1) Shininess [_Shininess] }\n"
     " ColorMaterial AmbientAndDiffuse\n SetTexture [_MainTex] { constantColor [_Color] combine texture * "
     "primary Double, texture * constant }\n SetTexture [_MainTex] { combine previous lerp(texture) constant }\n"
     " SetTexture [_MainTex] { combine texture * constant + previous Quad }\n } }\n Fallback \"Diffuse\" }"},
    {"states",
     "Shader \"Seed/States\" { Properties { _StencilComp (\"c\", Float) = 8 } SubShader { Tags { \"Queue\" = "
     "\"Transparent+1\" \"LightMode\" = \"ForwardAdd\" }\n Pass { Cull Front ZWrite [_ZWrite] ZTest GEqual Blend "
     "SrcAlpha One, Zero One BlendOp RevSub ColorMask RA Offset -1, [_Units] AlphaTest LEqual 0.25\n"
     " Stencil { Ref [_Stencil] ReadMask 3 WriteMask 255 Comp [_StencilComp] Pass IncrSat Fail Invert ZFail "
     "DecrSat }\n Fog { Mode Exp2 Color (0.5, 0.5, 0.5, 1) } } }\n Dependency \"AddPassShader\" = \"Seed/Add\" }"},
    {"variants",
     "Shader \"Seed/Variants\" { SubShader { Pass { Program \"vp\" { SubProgram \"gles\" Keywords { \"A\" \"B\" } "
     "\"!!GLES\\n#ifdef VERTEX\\nvoid main() {}\\n#endif\\n\" SubProgram \"gles\" \"!!error\" } } } }"},
};
} // namespace

bool WriteShaderTextSeeds(const std::string& folder)
{
    const std::string directory = folder + "/tinctura_text";
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    bool written = !error;
    for (const auto& [prefix, texts] : {std::pair{"builtin_", &GetBuiltinShaderTexts()}, std::pair{"named_", &GetNamedShaderTexts()}})
        for (const BuiltinShaderText& text : *texts)
        {
            std::string name;
            for (const char* c = text.fileName; *c != '\0'; ++c)
                name += std::isalnum(static_cast<unsigned char>(*c)) ? static_cast<char>(std::tolower(*c)) : '_';
            written = written && WriteText(directory + "/" + prefix + name, text.text);
        }
    for (const auto& [name, text] : kConstructs)
        written = written && WriteText(directory + "/" + name, text);
    return written;
}
