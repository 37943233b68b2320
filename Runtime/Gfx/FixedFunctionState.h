#pragma once

#include <cstdint>

// The compact key of a draw's fixed-function state (lighting, texture stages, fog, alpha test)
// from which the devices generate their programs, and by which they cache them.
struct FixedFunctionState
{
    static constexpr int kMaxStages = 8;
    static constexpr int kMaxLights = 8;

    enum Flags : uint16_t
    {
        kLighting = 0x01,
        kSpecular = 0x02,
        kAllLightsDirectional = 0x04,
        kDrawPoints = 0x08,
        kNoVertexColors = 0x10,
        kColorMaterialAmbientDiffuse = 0x20,
        kColorMaterialEmission = 0x40,
        kHasNormals = 0x100,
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

// A 32-bit texture-combiner key split into its parts. Sources: 0 the previous stage, 1 the
// stage's texture, 2 its constant colour, 3 the vertex colour. Operands: 0 colour, 1 alpha,
// 2 one minus colour, 3 one minus alpha. Operations: 0 replace, 1 modulate, 2 add, 3 add
// signed, 4 subtract, 5 interpolate, 6 dot3 colour, 7 dot3 colour and alpha, 8 multiply-add,
// 9 multiply-subtract; 10 and above are unknown.
struct TextureCombinerParts
{
    int operation;
    int sources[3];
    int operands[3];
    int scale;
};
// The three-source form's selector 2 decodes to 10 (unknown) when threeSourceSelectorTwoUnknown
// is set, else to interpolate.
TextureCombinerParts DecodeTextureCombiner(uint32_t key, bool threeSourceSelectorTwoUnknown);
// Whether the stage reads its texture: below the stage count, and its colour or alpha key has a
// known operation with the texture among its sources. Only such stages get coordinates.
bool IsTextureStageSampled(const FixedFunctionState& state, int stage);

// Orders of the program caches; each compares only the fields its text depends on. Vertex
// texts see the stages' generation modes and whether they sample, not their combiners.
struct FixedFunctionVertexKeyLess
{
    bool operator()(const FixedFunctionState& a, const FixedFunctionState& b) const;
};
struct FixedFunctionFragmentKeyLess
{
    bool operator()(const FixedFunctionState& a, const FixedFunctionState& b) const;
};
