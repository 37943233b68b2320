#include "Runtime/Gfx/GLES/FixedFunctionStateGLES.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GLES/DeviceStateGLES.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace
{
constexpr int kTopologyPoints = 5;
constexpr int kDimensionCube = 4;
constexpr int kDirectionalLight = 1;
constexpr uint8_t kAlphaTestAlways = 8;

// Compares the per-stage fields of the stages below the count (equal counts assumed).
int CompareStages(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b)
{
    for (int stage = 0; stage < a.stageCount && stage < FixedFunctionStateGLES::kMaxStages; ++stage)
    {
        if (a.texGenModes[stage] != b.texGenModes[stage])
            return a.texGenModes[stage] < b.texGenModes[stage] ? -1 : 1;
        if (a.colorCombiners[stage] != b.colorCombiners[stage])
            return a.colorCombiners[stage] < b.colorCombiners[stage] ? -1 : 1;
        if (a.alphaCombiners[stage] != b.alphaCombiners[stage])
            return a.alphaCombiners[stage] < b.alphaCombiners[stage] ? -1 : 1;
    }
    return 0;
}

template <typename Tuple>
bool LessThenStages(const Tuple& a, const Tuple& b, const FixedFunctionStateGLES& keyA,
                    const FixedFunctionStateGLES& keyB)
{
    if (a != b)
        return a < b;
    return CompareStages(keyA, keyB) < 0;
}
} // namespace

void BuildFixedFunctionKey(const DeviceStateGLES& state, int fogMode, FixedFunctionStateGLES& out)
{
    std::memset(&out, 0xFF, sizeof(out));
    std::fill(out.texGenModes, out.texGenModes + FixedFunctionStateGLES::kMaxStages, 0);
    out.cubeStages = 0;
    out.stageMatrixBits = 0;

    out.flags = state.lightingEnabled ? FixedFunctionStateGLES::kLighting : 0;
    if (state.lightingEnabled)
    {
        const int lightCount = std::clamp(static_cast<int>(state.lightCount), 0, DeviceStateGLES::kMaxLights);
        out.lightCount = static_cast<uint8_t>(lightCount);
        bool allDirectional = true;
        for (int light = 0; light < lightCount; ++light)
        {
            const uint32_t type = static_cast<uint32_t>(state.lightTypes[light]) & 0xFu;
            out.lightTypes = (out.lightTypes & ~(0xFu << (4 * light))) | (type << (4 * light));
            allDirectional = allDirectional && state.lightTypes[light] == kDirectionalLight;
        }
        if (allDirectional)
            out.flags |= FixedFunctionStateGLES::kAllLightsDirectional;
        if (state.specularEnabled)
            out.flags |= FixedFunctionStateGLES::kSpecular;
        switch (state.colorMaterialMode)
        {
        case 0: break;
        case 1: out.flags |= FixedFunctionStateGLES::kColorMaterialEmission; break;
        case 2: out.flags |= FixedFunctionStateGLES::kColorMaterialAmbientDiffuse; break;
        default: ReportLogMessage("Unsupported color material mode", 0, "", __LINE__, kLogModeError, 0); break;
        }
    }
    else
        out.lightCount = 0;

    if (!state.vertexColorsPresent)
        out.flags |= FixedFunctionStateGLES::kNoVertexColors;

    const int stageCount =
        std::clamp(static_cast<int>(state.activeTextureUnitCount), 0, FixedFunctionStateGLES::kMaxStages);
    out.stageCount = static_cast<uint8_t>(stageCount);
    for (int stage = 0; stage < stageCount; ++stage)
    {
        const TextureUnitStateGLES& unit = state.textureUnits[stage];
        if (unit.textureDimension == kDimensionCube)
            out.cubeStages |= static_cast<uint8_t>(1u << stage);
        out.colorCombiners[stage] = unit.colorCombiner;
        out.alphaCombiners[stage] = unit.alphaCombiner;
        out.texGenModes[stage] = unit.texGenMode;
        if (unit.texGenMode > 0 || !unit.identityMatrix)
            out.stageMatrixBits |= 1u << (2 * stage);
        if (unit.projectiveMatrix)
            out.stageMatrixBits |= 2u << (2 * stage);
    }

    // Modes outside the known three generate no fog code at all.
    out.fogMode = fogMode >= 1 && fogMode <= 3 ? static_cast<uint8_t>(fogMode) : 0;

    const uint8_t function = state.alphaTestFunction;
    const bool deviceTestsAlpha = GetGraphicsCaps().gles.hasAlphaTestQCOM;
    out.alphaTestFunction = deviceTestsAlpha || function == 0 || function >= kAlphaTestAlways ? 0 : function;

    if (state.primitiveTopology == kTopologyPoints)
        out.flags |= FixedFunctionStateGLES::kDrawPoints;
}

bool FixedFunctionProgramKeyLess::operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const
{
    return LessThenStages(std::tie(a.lightTypes, a.stageMatrixBits, a.cubeStages, a.stageCount, a.lightCount,
                                   a.fogMode, a.alphaTestFunction, a.flags),
                          std::tie(b.lightTypes, b.stageMatrixBits, b.cubeStages, b.stageCount, b.lightCount,
                                   b.fogMode, b.alphaTestFunction, b.flags),
                          a, b);
}
