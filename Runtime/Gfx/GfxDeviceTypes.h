#pragma once

#include "Runtime/Foundation/Math/TransformType.h"
#include "Runtime/Gfx/TextureID.h"

#include <cstdint>

// Value types shared by every graphics device and its callers.

// Device types kept in the device's shared state.
enum class GfxDeviceRenderer : int32_t
{
    Unsupported = 4,
    OpenGLES20 = 8,
    OpenGLES20Desktop = 10, // accepted by the program factory; no device of this type exists
    OpenGLES30 = 11,
    Metal = 16,
};

enum class GfxPrimitiveType : int32_t
{
    Triangles = 0,
    TriangleStrip = 1,
    Quads = 2,
    Lines = 3,
    LineStrip = 4,
    Points = 5,
};

// Primitives drawn from indexCount indices of the topology.
constexpr uint32_t GetPrimitiveCount(uint32_t indexCount, GfxPrimitiveType topology)
{
    switch (topology)
    {
    case GfxPrimitiveType::Triangles: return indexCount / 3;
    case GfxPrimitiveType::TriangleStrip: return indexCount >= 2 ? indexCount - 2 : 0;
    case GfxPrimitiveType::Quads: return indexCount / 4 * 2;
    case GfxPrimitiveType::Lines: return indexCount / 2;
    case GfxPrimitiveType::LineStrip: return indexCount >= 1 ? indexCount - 1 : 0;
    case GfxPrimitiveType::Points: return indexCount;
    }
    return 0;
}

enum GfxClearFlags : uint32_t
{
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7,
};

enum class FogMode : int32_t
{
    Disabled = 0,
    Linear = 1,
    Exp = 2,
    Exp2 = 3,
};

struct GfxFogParams
{
    FogMode mode = FogMode::Disabled;
    float color[4] = {0, 0, 0, 0};
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};

// Render-state descriptors; devices turn each into a record once and set records afterwards.
struct GfxBlendState
{
    int32_t srcBlend = 1, dstBlend = 0, srcBlendAlpha = 1, dstBlendAlpha = 0;
    int32_t blendOp = 0, blendOpAlpha = 0;
    uint32_t renderTargetWriteMask = 15; // bit 3 red, 2 green, 1 blue, 0 alpha
    int32_t alphaTest = 0;
    int32_t reserved = 0;
};
static_assert(sizeof(GfxBlendState) == 36);

struct GfxDepthState
{
    bool depthWrite = true;
    int32_t depthFunc = 4;
};
static_assert(sizeof(GfxDepthState) == 8);

struct GfxStencilState
{
    bool stencilEnable = false;
    uint8_t readMask = 0xFF, writeMask = 0xFF;
    int32_t stencilFuncFront = 8, stencilPassOpFront = 0, stencilFailOpFront = 0, stencilZFailOpFront = 0;
    int32_t stencilFuncBack = 8, stencilPassOpBack = 0, stencilFailOpBack = 0, stencilZFailOpBack = 0;
};
static_assert(sizeof(GfxStencilState) == 36);

struct GfxRasterState
{
    int32_t cullMode = 2; // 0 off, 1 front, 2 back
    int32_t depthBias = 0;
    float slopeScaledDepthBias = 0.0f;
};
static_assert(sizeof(GfxRasterState) == 12);

// Device records made from the descriptors; each device derives its own.
struct DeviceBlendState { GfxBlendState sourceState; };
struct DeviceDepthState { GfxDepthState sourceState; };
struct DeviceStencilState { GfxStencilState sourceState; };
struct DeviceRasterState { GfxRasterState sourceState; };

// The fields every device's render surface record starts with.
struct RenderSurfaceBase
{
    TextureID textureID = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t samples = 1;
    uint32_t flags = 0;
    bool colorSurface = true;
    bool backBuffer = false;
    bool shouldDiscard = false;
    bool shouldClear = false;
};
using RenderSurfaceHandle = RenderSurfaceBase*;

// One fixed-function vertex light as the render loops hand it to SetLight.
enum class LightType : int32_t
{
    Spot = 0,
    Directional = 1,
    Point = 2,
};

struct GfxVertexLight
{
    float position[3] = {0, 0, 0};      // direction for directional lights
    float spotDirection[3] = {0, 0, 1};
    float color[4] = {0, 0, 0, 0};
    float range = 0.0f;
    float quadAtten = 0.0f;
    float spotAngle = -1.0f; // degrees; 0 or below: not a spot light
    LightType type = LightType::Point;
};

// A value given either as a constant or as the property it comes from (-1: the constant).
struct FloatPropertyReference
{
    float value = 0.0f;
    int32_t nameID = -1;
};

// A colour reference names a vector property as a whole (wholeNameID) or gives four
// channel references.
struct ColorPropertyReference
{
    int32_t wholeNameID = -1;
    FloatPropertyReference channels[4];
};

// Opaque records owned by other subsystems and passed through the device.
struct TextureCombinersHandle;
struct ShaderLabTextureEnvironment;
struct GPUSkinningInfo;
struct ComputeProgramHandle;
class ShaderPropertySheet;
class GpuProgram;
class GpuProgramParamTable;
class ImageView;
struct MaterialPropertyBlock;
struct SpriteVertexSource;
