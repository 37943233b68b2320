#pragma once

#include <cstdint>

class DeviceStateGLES;

// The compact key of the device's fixed-function state from which a vertex and a fragment
// text are generated. Generated programs and shaders are cached by it.
struct FixedFunctionStateGLES
{
    static constexpr int kMaxStages = 8;
    static constexpr int kMaxLights = 4;

    enum Flags : uint16_t
    {
        kLighting = 0x01,
        kSpecular = 0x02,
        kAllLightsDirectional = 0x04,
        kDrawPoints = 0x08,
        kNoVertexColors = 0x10,
        kColorMaterialAmbientDiffuse = 0x20,
        kColorMaterialEmission = 0x40,
    };

    uint32_t colorCombiners[kMaxStages];
    uint32_t alphaCombiners[kMaxStages];
    int32_t texGenModes[kMaxStages];
    uint32_t lightTypes;      // 4 bits per light, light i at bit 4i
    uint32_t stageMatrixBits; // stage i: bit 2i uses its matrix, bit 2i+1 projective matrix
    uint16_t flags;
    uint8_t cubeStages;
    uint8_t stageCount;
    uint8_t lightCount;
    uint8_t fogMode;
    uint8_t alphaTestFunction; // 0: no alpha test in the program

    bool Has(Flags flag) const { return (flags & flag) != 0; }
    bool IsCube(int stage) const { return (cubeStages >> stage) & 1u; }
    bool UsesMatrix(int stage) const { return (stageMatrixBits >> (2 * stage)) & 1u; }
    bool IsProjective(int stage) const { return (stageMatrixBits >> (2 * stage + 1)) & 1u; }
    int TypeOfLight(int light) const { return static_cast<int>((lightTypes >> (4 * light)) & 0xFu); }
};

// Builds the key of the coming draw from the state block and the device's fog mode (-1 counts
// as none). Reports "Unsupported color material mode" for a mode other than 0, 1 and 2.
void BuildFixedFunctionKey(const DeviceStateGLES& state, int fogMode, FixedFunctionStateGLES& out);

// Orders of the three caches: each compares only the fields its text depends on.
struct FixedFunctionProgramKeyLess
{
    bool operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const;
};
struct FixedFunctionVertexKeyLess
{
    bool operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const;
};
struct FixedFunctionFragmentKeyLess
{
    bool operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const;
};
