#include "Runtime/Gfx/GLES/DeviceStateGLES.h"

#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/VertexAttributesGLES20.h"

#include <algorithm>

namespace
{
DeviceStateGLES* g_CurrentState = nullptr;

void FillVector(float (&vector)[4], float value)
{
    std::fill(vector, vector + 4, value);
}
} // namespace

void TextureUnitStateGLES::Reset()
{
    textureMatrix.SetIdentity();
    FillVector(environmentColor, -1.0f);
    mipBias = 1000000.0f;
    textureName = -1;
    colorCombiner = 0xFFFFFFFFu;
    alphaCombiner = 0xFFFFFFFFu;
    textureDimension = 0;
    texGenMode = -1;
    identityMatrix = 1;
}

void TextureUnitStateGLES::SetTexGen(int mode)
{
    texGenMode = mode;
    needsPosition = mode == 2 || mode == 3;
    needsNormal = mode == 1 || mode == 4 || mode == 5;
}

DeviceStateGLES::DeviceStateGLES()
{
    std::fill(lightTypes, lightTypes + kMaxLights, 1);
    FillVector(materialDiffuse, -1.0f);
    FillVector(materialAmbient, -1.0f);
    FillVector(materialSpecular, -1.0f);
    FillVector(materialEmission, -1.0f);
    FillVector(fixedFunctionColor, -1.0f);
    g_CurrentState = this;
}

DeviceStateGLES::~DeviceStateGLES()
{
    if (g_CurrentState == this)
        g_CurrentState = nullptr;
}

void DeviceStateGLES::Invalidate()
{
    parameterValues.clear();
    activeTextureUnitCount = 0;
    currentProgram = -1;
    std::fill(lightTypes, lightTypes + kMaxLights, 1);
    lightCount = 0;
    alphaReference = -1.0f;
    colorMaterialMode = 255;
    lightingEnabled = 0;
    specularEnabled = 0;
    vertexColorsPresent = 1;
    alphaTestFunction = 255;
    blendEnabled = -1;
    blendSource = blendDestination = blendSourceAlpha = blendDestinationAlpha = -1;
    blendOperation = blendOperationAlpha = -1;
    cullMode = -1;
    scaleKind = -1;
    scissorEnabled = -1;
    mirroredTransform = 0;
    userInvertedCulling = 0;
    FillVector(materialDiffuse, -1.0f);
    FillVector(materialAmbient, -1.0f);
    FillVector(materialSpecular, -1.0f);
    FillVector(materialEmission, -1.0f);
    materialShininess = -1.0f;
    polygonOffsetFactor = polygonOffsetUnits = -1000.0f;
    colorWriteMask = -1;
    FillVector(fixedFunctionColor, -1.0f);
    activeTextureUnit = -1;
    texGenPositionMask = texGenNormalMask = 0;
    stencilReference = -1;
    for (TextureUnitStateGLES& unit : textureUnits)
        unit.Reset();
    ApplyFrontFace();
    currentProgram = -1;
    DisableAllVertexAttributes();
}

void DeviceStateGLES::ApplyFrontFace()
{
    GLES().FrontFace(mirroredTransform == userInvertedCulling ? GL_CW : GL_CCW);
}

DeviceStateGLES* GetCurrentDeviceStateGLES()
{
    return g_CurrentState;
}

void UseProgramCached(DeviceStateGLES& state, GLuint program)
{
    if (state.currentProgram == static_cast<int32_t>(program))
        return;
    GLES().UseProgram(program);
    state.currentProgram = static_cast<int32_t>(program);
}

void SetPrimitiveTopology(DeviceStateGLES& state, int topology)
{
    state.primitiveTopology = topology;
}
