#pragma once

#include <cstdint>
#include <string>

// What the graphics hardware and API can do: one process-wide record, filled by the device
// factory of the chosen API before the device is constructed and completed by device
// creation. The defaults are the values before any device set-up ran.
struct GraphicsCaps
{
    static constexpr int kTextureFormatCount = 60;
    static constexpr int kRenderTextureFormatCount = 20;

    GraphicsCaps();

    std::string rendererString, vendorString, versionString, fixedVersionString, driverVersionString;
    int32_t shaderCaps = 20; // 20 shader model 2, 30 shader model 3
    float videoMemoryMB = 16.0f;
    int32_t maxLights = 8;
    int32_t maxAnisoLevel = 1;
    int32_t maxTexImageUnits = 8;
    int32_t maxTexCoords = 1;
    int32_t maxTexUnits = 1;
    int32_t maxTextureSize = 256, maxCubeMapSize = 64, maxRenderTextureSize = 128;
    int32_t maxMRTs = 1;
    bool hasAnisoFilter = false, hasMipLevelBias = false, hasMipMaxLevel = false;
    bool hasFixedFunction = true;
    bool hasMultiSample = false, hasMultiSampleRT = false;
    bool hasBlendColorFactors = false;
    bool hasSeparateAlphaBlend = false, hasBlendSub = false, hasBlendMinMax = false, hasBlendLogicOps = false;
    bool hasRenderTextureMips = false;
    // Render targets of these dimensions take no mip chain even where others do.
    bool noCubeRenderTextureMips = false, noVolumeRenderTextureMips = false;
    // A 2D render texture's depth buffer can be made as a texture shaders sample, unless the
    // device vetoes it.
    bool hasSampleableDepthBuffer = false, vetoSampleableDepthBuffer = false;
    // Multisampled render targets are resolved into their texture by the device itself.
    bool hasAutoMultiSampleResolve = false;
    // Half-float and depth textures may be filtered linearly.
    bool hasHalfFloatLinearFilter = false;
    bool supportsTextureFormat[kTextureFormatCount];
    bool supportsRenderTextureFormat[kRenderTextureFormatCount];
    bool has3DTexture = false;
    int32_t npot = 0;   // 0 none, 1 restricted, 2 full
    int32_t npotRT = 0; // same values
    // Block-compressed textures must have power-of-two sizes even where other textures need not.
    bool compressedTexturesMustBePowerOfTwo = false;
    bool hasSRGBReadWrite = false;
    bool hasDeviceClearForPartialViewport = true; // off: a partial-viewport clear is drawn
    bool hasRenderToTexture = false;
    bool hasRenderToCubemap = false;
    bool hasRenderTo3D = false;
    bool hasStencilInDepthTexture = false;
    bool hasStencilInDepthCubemap = false;
    bool hasNativeDepthTexture = false;
    bool hasNativeDepthCubemap = false;
    bool hasNativeShadowMap = false;
    bool hasTwoSidedStencil = false;
    bool hasHighPrecisionVertexHalf = false;
    bool hasPrePassRenderLoop = false; // deferred lighting; set by device creation
    bool disableSoftShadows = false;
    // Passes that read tangents are drawn one by one instead of in dynamic batches.
    bool noDynamicBatchingWithTangents = false;

    struct GLES
    {
        int32_t maxAttributes = 0;
        int32_t maxVaryings = 0;
        int32_t maxSamples = 0;
        int32_t maxVertexTextureUnits = 0;
        uint32_t maxSamplesEnum = 0;
        uint32_t halfFloatType = 0;
        bool isPvrGpu = false, isMaliGpu = false, isAdrenoGpu = false, isTegraGpu = false, isIntelGpu = false;
        bool hasBinaryShaders = false;
        bool hasUniformBuffers = false;
        bool hasDebugMarkers = false;
        bool useHighpDefaultFSPrec = false;
        bool forceFullBufferUploads = false;
        bool hasAlphaTestQCOM = false;
        bool hasDebugOutput = false;
        bool useMapBufferRingDynamic = false;
        bool pvrOrAdrenoQuirk = false;
        bool preferClientArrays = false, bufferUpdateQuirk = false;
        bool has24BitDepth = false;
        bool hasMapBuffer = false, hasMapBufferRange = false;
        bool hasDiscardFramebuffer = false;
        bool hasHalfLinearFilter = false;
        bool hasAppleMSAA = false, hasMSAARenderToTexture = false;
        bool deviceGenerationQuirk = false;
        bool maliQuirk = false;
        bool adrenoES2Quirk = false;
        bool alwaysUseGPUBuffers = false;
        bool colorMaskByBlendingQuirk = false;
        bool hasNonLinearDepth = false;
        bool hasDrawBuffers = false;
        int32_t maxUniformBlockSize = 0;
        int32_t maxVertexUniforms = 0;
        bool hasBufferRangeMapping = false, hasTransformFeedbackSkinning = false, uniformBuffersForSkinning = false,
             excludeDynamicMapping = false, isEmulator = false;
    } gles;
};

GraphicsCaps& GetGraphicsCaps();

// Why the graphics hardware cannot run the engine; empty when it can (always, here).
std::string GetGPUUnsupportedReason();

// Whether the blank-separated list names the extension exactly. A null or empty name, a
// name with a blank, or a null list is never found.
bool FindExtensionInString(const char* list, const char* name);

// Whether the OpenGL ES extension string lists the name. The string is read from the
// installed source on the first call and kept for the process; a null answer is not kept.
bool HasGLExtension(const char* name);
// The OpenGL ES code installs the reader of the driver's extension string (glGetString).
using GLExtensionStringSource = const char* (*)();
void SetGLExtensionStringSource(GLExtensionStringSource source);
bool IsGLExtensionStringSourceInstalled();
// Forgets the kept extension string (a new context, or a test).
void ResetGLExtensionStringCache();
