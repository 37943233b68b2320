// libFuzzer driver for shader text: any text is scanned, parsed and, when it parses, built into
// a shader's subshaders and passes, without fault; a text that fails leaves a shader that draws
// with the error shader and keeps one error with a line inside the text.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/Assets/Tinctura/TincturaParser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ShaderDefinition definition;
    Tinctura::ParseError error;
    const bool parsed = Tinctura::ParseShaderText(text, definition, error);
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (!parsed && (error.message.empty() || error.line < 1 || error.line > lines))
        __builtin_trap();

    Shader* shader = ConstructEngineObject<Shader>(kMemShader, ObjectCreationMode::Default);
    if (shader->ParseText(text) != parsed)
        __builtin_trap();
    if (!parsed && (shader->IsSupported() || shader->GetErrors().size() != 1))
        __builtin_trap();
    if (parsed && shader->GetSubShaderCount() != static_cast<int>(definition.subShaders.size()))
        __builtin_trap();
    for (int index = 0; index < shader->GetSubShaderCount(); ++index)
        (void)shader->GetShadowCasterPass(index);
    DeleteObject(shader);
    return 0;
}
