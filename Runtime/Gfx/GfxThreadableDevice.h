#pragma once

#include "Runtime/Gfx/GfxDevice.h"

// Base of every device of this system: six operations meant for a device that could run
// on its own render thread. Here every device runs on the main thread.
class GfxThreadableDevice : public GfxDevice
{
public:
    virtual void SetIsThreadedDevice(bool threaded) = 0;
    virtual bool IsTextureUnitUsable(uint32_t stageValue) const = 0;
    virtual void SetTextures(TextureCombinersHandle* combiners, const TextureBinding* bindings,
                             const float* colors) = 0;
    // Binds the programs with their already written values, per shader stage.
    virtual void SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                      const GpuProgramParamTable* const params[kShaderTypeCount],
                                      const uint8_t* const values[kShaderTypeCount]) = 0;
    // Makes the program's variant of the fog mode when missing, filling the table kept for
    // that mode; answers the fog mode whose variant exists, or 0.
    virtual int CreateFogVariant(GpuProgram* program, FogMode mode, GpuProgramParamTable& table,
                                 ShaderChannelMap& channels) = 0;
    virtual void RegisterNativeTextureObject(TextureID texture, void* native) = 0;

    // Threadable devices take their programs through GraphicsHelper::SetShaders.
    void SetShadersMainThread(GpuProgram* const programs[kShaderTypeCount],
                              const ShaderPropertySheet* properties) override;
};
