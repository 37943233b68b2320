#pragma once

#include "Runtime/Gfx/GfxDevice.h"

// What the drawn clear needs of the shader system: the pass count of the built-in clear
// shader's active sub-shader (0 when the shader is missing) and the application of one
// of its passes. The shader system installs them.
struct ClearShaderHooks
{
    int (*activePassCount)() = nullptr;
    void (*applyPass)(int pass) = nullptr;
};
void SetClearShaderHooks(const ClearShaderHooks& hooks);
bool AreClearShaderHooksInstalled();

// Sits between the engine and the device: clearing, and pass state that respects the
// device's recording flag.
struct GraphicsHelper
{
    // Clears with the device when it may, else draws the clear.
    static void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil);
    static void ClearByDrawing(uint32_t clearFlags, const float color[4]);

    static void SetBlendState(const DeviceBlendState* state, const FloatPropertyReference& alphaRef,
                              const ShaderPropertySheet* properties);
    static void SetMaterial(const ColorPropertyReference& ambient, const ColorPropertyReference& diffuse,
                            const ColorPropertyReference& specular, const ColorPropertyReference& emission,
                            const FloatPropertyReference& shininess, const ShaderPropertySheet* properties);
    static void SetColor(const ColorPropertyReference& color, const ShaderPropertySheet* properties);
    static void EnableFog(FogMode mode, const FloatPropertyReference& start, const FloatPropertyReference& end,
                          const FloatPropertyReference& density, const ColorPropertyReference& color,
                          const ShaderPropertySheet* properties);
    // Threadable devices get each stage's values written into one block; others bind the
    // programs themselves.
    static void SetShaders(GpuProgram* const programs[kShaderTypeCount],
                           GpuProgramParamTable* const params[kShaderTypeCount], const ShaderPropertySheet* properties);
};

// Resolving property references; built-in names read the device's own values.
float ResolveFloatReference(const GfxDevice& device, const FloatPropertyReference& reference,
                            const ShaderPropertySheet* properties);
void ResolveColorReference(const GfxDevice& device, const ColorPropertyReference& reference,
                           const ShaderPropertySheet* properties, float out[4]);
