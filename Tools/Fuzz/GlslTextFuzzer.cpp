// libFuzzer driver for the text side of the OpenGL ES programs (program texts come from shader
// files): any text is split into stage sections, has its version read and fog patched in every
// mode and form, without fault. A section never extends the text, and a patch that succeeds
// leaves the fragment text blending into the output it found.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Gfx/GLES/GlslFogPatch.h"
#include "Runtime/Gfx/GLES/GlslStageSection.h"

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

    std::string outside = text;
    const std::string vertexSection = ExtractStageSection("VERTEX", outside, &outside);
    const std::string fragmentSection = ExtractStageSection("FRAGMENT", outside, &outside);
    if (vertexSection.size() + fragmentSection.size() + outside.size() > text.size())
        __builtin_trap();
    const std::string vertexText = outside + vertexSection;
    const std::string fragmentText = outside + fragmentSection;

    (void)ReadGlslVersion(text);
    (void)HasRoomForFogVaryings(vertexText, 8);
    (void)InsertDefaultFloatPrecision(fragmentText, size % 2 == 0);
    // The whole input as either stage too, so that texts without sections reach the patcher.
    const std::string stagePairs[][2] = {{vertexText, fragmentText}, {text, text}};
    for (const auto& pair : stagePairs)
    {
        for (int mode = 0; mode <= 4; ++mode)
        {
            for (bool premultiplied : {false, true})
            {
                std::string vertex = pair[0];
                std::string fragment = pair[1];
                if (PatchShaderFog(vertex, fragment, mode, premultiplied) &&
                    fragment.find("_patchFragColor") == std::string::npos)
                    __builtin_trap();
            }
        }
    }
    return 0;
}
