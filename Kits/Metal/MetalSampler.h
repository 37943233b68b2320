#pragma once

#include "Kits/Metal/MetalObject.h"
#include "Kits/Metal/MetalTypes.h"

// How a texture is sampled; the state made from it copies these settings.
struct MTLSamplerSettings
{
    MTLSamplerMinMagFilter minFilter = MTLSamplerMinMagFilter::Nearest;
    MTLSamplerMinMagFilter magFilter = MTLSamplerMinMagFilter::Nearest;
    MTLSamplerMipFilter mipFilter = MTLSamplerMipFilter::NotMipmapped;
    uint32_t maxAnisotropy = 1;
    MTLSamplerAddressMode sAddressMode = MTLSamplerAddressMode::ClampToEdge;
    MTLSamplerAddressMode tAddressMode = MTLSamplerAddressMode::ClampToEdge;
    MTLSamplerAddressMode rAddressMode = MTLSamplerAddressMode::ClampToEdge;
};

class MTLSamplerDescriptor final : public MTLObject
{
public:
    const char* className() const override { return "MTLSamplerDescriptor"; }
    void setMinFilter(MTLSamplerMinMagFilter filter) { settings.minFilter = filter; }
    void setMagFilter(MTLSamplerMinMagFilter filter) { settings.magFilter = filter; }
    void setMipFilter(MTLSamplerMipFilter filter) { settings.mipFilter = filter; }
    void setMaxAnisotropy(uint32_t anisotropy) { settings.maxAnisotropy = anisotropy; }
    void setSAddressMode(MTLSamplerAddressMode mode) { settings.sAddressMode = mode; }
    void setTAddressMode(MTLSamplerAddressMode mode) { settings.tAddressMode = mode; }
    void setRAddressMode(MTLSamplerAddressMode mode) { settings.rAddressMode = mode; }

    MTLSamplerSettings settings;
};

class MTLSamplerState final : public MTLObject
{
public:
    explicit MTLSamplerState(const MTLSamplerSettings& settings) : m_Settings(settings) {}
    const char* className() const override { return "MTLSamplerState"; }
    const MTLSamplerSettings& settings() const { return m_Settings; }

private:
    MTLSamplerSettings m_Settings;
};
