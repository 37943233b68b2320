#pragma once

#include "Runtime/Gfx/GLES/DeviceStateGLES.h"
#include "Runtime/Gfx/GLES/FixedFunctionStateGLES.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Packed combiners and fixed-function keys shared by the generator and program tests.
namespace FixedFunctionTest
{
enum Source : uint32_t
{
    kPrevious = 0,
    kTexture = 1,
    kConstant = 2,
    kPrimary = 3,
};
enum Operand : uint32_t
{
    kColor = 0,
    kAlpha = 1,
    kOneMinusColor = 2,
    kOneMinusAlpha = 3,
};

constexpr uint32_t Combiner(uint32_t operation, uint32_t sourceA, uint32_t operandA, uint32_t sourceB,
                            uint32_t operandB, uint32_t scale = 1)
{
    return sourceB | operandB << 2 | operation << 8 | sourceA << 16 | operandA << 18 | scale << 24;
}

// The three-argument form: form 0 lerp, 1 multiply-add, 2 unsupported, 3 multiply-subtract.
constexpr uint32_t ThreeArgumentCombiner(uint32_t form, uint32_t sourceT, uint32_t operandTField, uint32_t sourceA,
                                         uint32_t operandA, uint32_t sourceB, uint32_t operandB, uint32_t scale = 1)
{
    return sourceB | operandB << 2 | sourceT << 8 | operandTField << 11 | form << 13 | 0x8000u | sourceA << 16 |
           operandA << 18 | scale << 24;
}

constexpr uint32_t kModulate = Combiner(1, kTexture, kColor, kPrevious, kColor);

// One 2D stage: no texgen, identity matrix, texture modulated by the previous colour.
inline void SetStage(DeviceStateGLES& state, int stage, int texGen = 0, int dimension = 2,
                     uint32_t combiner = kModulate)
{
    TextureUnitStateGLES& unit = state.textureUnits[stage];
    unit.textureDimension = dimension;
    unit.SetTexGen(texGen);
    unit.colorCombiner = unit.alphaCombiner = combiner;
    unit.identityMatrix = 1;
    unit.projectiveMatrix = 0;
    if (state.activeTextureUnitCount <= stage)
        state.activeTextureUnitCount = stage + 1;
}

inline void SetLights(DeviceStateGLES& state, std::initializer_list<int> types, bool specular = false,
                      int colorMaterial = 0)
{
    state.lightingEnabled = 1;
    state.specularEnabled = specular;
    state.colorMaterialMode = static_cast<uint8_t>(colorMaterial);
    state.lightCount = 0;
    for (int type : types)
        state.lightTypes[state.lightCount++] = type;
}

struct KeyCase
{
    std::string name;
    std::function<void(DeviceStateGLES&)> setUp;
    int fogMode = 0;
    int version = 200;
    bool uniformBuffers = false;
};

// The state block of a fresh device with no lighting, no stages, no alpha test.
inline void ResetForKey(DeviceStateGLES& state)
{
    state.activeTextureUnitCount = 0;
    state.lightingEnabled = 0;
    state.specularEnabled = 0;
    state.colorMaterialMode = 0;
    state.lightCount = 0;
    state.vertexColorsPresent = 1;
    state.alphaTestFunction = 0;
    state.primitiveTopology = 0;
    for (TextureUnitStateGLES& unit : state.textureUnits)
        unit.Reset();
}

inline FixedFunctionStateGLES MakeKey(DeviceStateGLES& state, const KeyCase& c)
{
    ResetForKey(state);
    if (c.setUp)
        c.setUp(state);
    FixedFunctionStateGLES key;
    BuildFixedFunctionKey(state, c.fogMode, key);
    return key;
}

// The keys whose generated texts are kept as files.
inline std::vector<KeyCase> GoldenKeyCases()
{
    std::vector<KeyCase> cases = {
        {"unlit_untextured", nullptr},
        {"four_spot_lights_specular", [](DeviceStateGLES& s) { SetLights(s, {0, 0, 0, 0}, true); }},
        {"directional_light_color_material", [](DeviceStateGLES& s) { SetLights(s, {1}, false, 2); }},
        {"emission_color_material_point_light", [](DeviceStateGLES& s) { SetLights(s, {2}, false, 1); }},
        {"eight_plain_stages",
         [](DeviceStateGLES& s) {
             for (int stage = 0; stage < 8; ++stage)
                 SetStage(s, stage);
         }},
        {"cube_stage_texgen_reflection", [](DeviceStateGLES& s) { SetStage(s, 0, 4, 4); }},
        {"cube_stage_without_matrix", [](DeviceStateGLES& s) { SetStage(s, 0, 0, 4); }},
        {"texgen_sphere_object_eye",
         [](DeviceStateGLES& s) {
             SetStage(s, 0, 1);
             SetStage(s, 1, 2);
             SetStage(s, 2, 3);
         }},
        {"projective_matrix",
         [](DeviceStateGLES& s) {
             SetStage(s, 0);
             s.textureUnits[0].identityMatrix = 0;
             s.textureUnits[0].projectiveMatrix = 1;
         }},
        {"points_constant_color",
         [](DeviceStateGLES& s) {
             s.primitiveTopology = 5;
             s.vertexColorsPresent = 0;
         }},
        {"fog_linear", [](DeviceStateGLES& s) { SetStage(s, 0); }, 1},
        {"fog_exp", [](DeviceStateGLES& s) { SetStage(s, 0); }, 2},
        {"fog_exp2", [](DeviceStateGLES& s) { SetStage(s, 0); }, 3},
    };
    const char* const functions[] = {"never", "less", "equal", "less_equal", "greater", "not_equal", "greater_equal"};
    for (int function = 1; function <= 7; ++function)
        cases.push_back({std::string("alpha_") + functions[function - 1],
                         [function](DeviceStateGLES& s) { s.alphaTestFunction = static_cast<uint8_t>(function); }});
    const auto modern = [](DeviceStateGLES& s) {
        SetLights(s, {2, 1}, true);
        SetStage(s, 0);
        SetStage(s, 1, 0, 2, Combiner(2, kTexture, kColor, kConstant, kColor));
        s.textureUnits[1].identityMatrix = 0;
        s.alphaTestFunction = 5;
    };
    cases.push_back({"version300", modern, 1, 300, false});
    cases.push_back({"version300_uniform_buffers", modern, 1, 300, true});
    return cases;
}
} // namespace FixedFunctionTest
