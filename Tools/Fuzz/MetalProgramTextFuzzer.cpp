// libFuzzer driver for Metal program texts (they come from shader files): any text is fog
// patched in every mode and built as a vertex and a fragment program through the recording
// layer's compiler checks, and every fogged function asked for. A patch that succeeds leaves the
// fog varying in the text, and a program that built answers a function for every fog mode.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Kits/Metal/MetalDebugLayer.h"
#include "Kits/Metal/MetalDevice.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Gfx/Metal/FogPatchMetal.h"
#include "Runtime/Gfx/Metal/GpuProgramMetal.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
MTLDevice* g_Device = nullptr;

// Failed compiles print their whole source; the fuzzer's output has no use for it.
int SwallowPrint(ConsoleLevel, const char*, va_list)
{
    return 0;
}

void BuildProgram(const std::string& text)
{
    std::unique_ptr<GpuProgramMetal> program(GpuProgramMetal::CreateFromSource(g_Device, text));
    if (program == nullptr)
        __builtin_trap();
    for (int mode = 0; mode <= 4; ++mode)
    {
        const bool built = program->GetFunctionForFog(mode) != nullptr;
        if (built != program->IsSupported())
            __builtin_trap();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    SetConsolePrintHook(SwallowPrint);
    MetalSetPrintValidationErrors(false);
    g_Device = new MTLDevice("Fuzz GPU", MTLTimelineMode::CompleteAtCommit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int mode = 0; mode <= 4; ++mode)
    {
        std::string vertex = text;
        if (PatchVertexShaderFog(vertex, mode) && vertex.find("half fogVar;") == std::string::npos)
            __builtin_trap();
    }
    std::string fragment = text;
    if (PatchFragmentShaderFog(fragment) && fragment.find("_mtl_i.fogVar") == std::string::npos)
        __builtin_trap();

    // As given (the tag, if any, decides the stage), and with each tag in front.
    BuildProgram(text);
    BuildProgram("metal_vs\n" + text);
    BuildProgram("metal_fs\n" + text);
    MetalClearValidationErrors();
    return 0;
}
