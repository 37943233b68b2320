#pragma once

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Gfx/GLES/ConstantBuffersGLES.h"
#include "Runtime/Gfx/GfxDeviceTypes.h"

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

// Device records of the render-state descriptors: a copy of the descriptor and the GL enums
// precomputed from it.
struct DeviceBlendStateGLES : DeviceBlendState
{
};

struct DeviceDepthStateGLES : DeviceDepthState
{
    GLenum depthFunc = GL_ALWAYS;
};

struct DeviceStencilStateGLES : DeviceStencilState
{
    GLenum stencilFuncFront = GL_ALWAYS, stencilFailOpFront = GL_KEEP, depthFailOpFront = GL_KEEP,
           depthPassOpFront = GL_KEEP;
    GLenum stencilFuncBack = GL_ALWAYS, stencilFailOpBack = GL_KEEP, depthFailOpBack = GL_KEEP,
           depthPassOpBack = GL_KEEP;
};

struct DeviceRasterStateGLES : DeviceRasterState
{
};

// Per texture unit: what was last bound and the fixed-function set-up of the unit.
struct TextureUnitStateGLES
{
    Matrix4x4f textureMatrix;
    float environmentColor[4];
    float mipBias;
    int32_t textureName;
    uint32_t colorCombiner;
    uint32_t alphaCombiner;
    int32_t textureDimension;
    int32_t texGenMode;
    uint8_t identityMatrix;
    uint8_t projectiveMatrix = 0;
    uint8_t needsPosition = 0;
    uint8_t needsNormal = 0;

    TextureUnitStateGLES() { Reset(); }
    void Reset();
    void SetTexGen(int mode);
};

// The OpenGL ES state both OpenGL ES devices cache: what was last sent to the driver (so that
// redundant calls are skipped) and the fixed-function inputs. "Unknown" markers after a reset
// make the next real value always reach the driver.
class DeviceStateGLES
{
public:
    static constexpr int kMaxTextureUnits = 32;
    static constexpr int kMaxLights = 8;

    DeviceStateGLES();
    ~DeviceStateGLES();
    DeviceStateGLES(const DeviceStateGLES&) = delete;
    DeviceStateGLES& operator=(const DeviceStateGLES&) = delete;

    // Back to the reset values; applies the front face and disables every vertex array (also
    // forgetting which were enabled).
    void Invalidate();
    // Clockwise when the mirrored-transform and user-inverted flags agree.
    void ApplyFrontFace();

    std::vector<uint8_t> parameterValues;
    int32_t activeTextureUnitCount = 0;
    int32_t currentProgram = -1;
    int32_t lightTypes[kMaxLights];
    int32_t lightCount = 0;
    int32_t primitiveTopology = 0;
    float alphaReference = -1.0f;
    uint8_t colorMaterialMode = 255;
    uint8_t lightingEnabled = 0;
    uint8_t specularEnabled = 0;
    uint8_t vertexColorsPresent = 1;
    uint8_t alphaTestFunction = 255;
    int32_t blendEnabled = -1;
    int32_t blendSource = -1, blendDestination = -1, blendSourceAlpha = -1, blendDestinationAlpha = -1;
    int32_t blendOperation = -1, blendOperationAlpha = -1;
    int32_t cullMode = -1;
    int32_t scaleKind = -1;
    int32_t scissorEnabled = -1;
    uint8_t mirroredTransform = 0;
    uint8_t userInvertedCulling = 0;
    float materialDiffuse[4], materialAmbient[4], materialSpecular[4], materialEmission[4];
    float materialShininess = -1.0f;
    float polygonOffsetFactor = -1000.0f, polygonOffsetUnits = -1000.0f;
    int32_t colorWriteMask = -1;
    float fixedFunctionColor[4];
    int32_t activeTextureUnit = -1;
    uint32_t texGenPositionMask = 0, texGenNormalMask = 0;
    int32_t stencilReference = -1;
    TextureUnitStateGLES textureUnits[kMaxTextureUnits];

    template <typename Descriptor>
    using DescriptorKey = std::array<uint8_t, sizeof(Descriptor)>;
    std::map<DescriptorKey<GfxBlendState>, DeviceBlendStateGLES> blendStates;
    std::map<DescriptorKey<GfxDepthState>, DeviceDepthStateGLES> depthStates;
    std::map<DescriptorKey<GfxStencilState>, DeviceStencilStateGLES> stencilStates;
    std::map<DescriptorKey<GfxRasterState>, DeviceRasterStateGLES> rasterStates;

    const DeviceBlendStateGLES* currentBlendState = nullptr;
    const DeviceDepthStateGLES* currentDepthState = nullptr;
    const DeviceStencilStateGLES* currentStencilState = nullptr;
    const DeviceRasterStateGLES* currentRasterState = nullptr;

    // The uniform buffers behind programs' uniform blocks (empty on the 2.0 path).
    ConstantBuffersGLES constantBuffers;
};

// The state block of the device that was constructed last; the GLSL program code uses it.
DeviceStateGLES* GetCurrentDeviceStateGLES();

// glUseProgram only when the program differs from the cached one.
void UseProgramCached(DeviceStateGLES& state, GLuint program);
void SetPrimitiveTopology(DeviceStateGLES& state, int topology);
