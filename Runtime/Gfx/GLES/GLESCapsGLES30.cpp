// The OpenGL ES 3.0 capability set-up.
#include "Runtime/Gfx/GLES/GLESCaps.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES30.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace
{
constexpr GLenum kMaxAnisotropyQuery = 0x84FF;

bool ListsExtension(const char* name)
{
    return HasGLExtension(name);
}

GLint QueryIntegerOr(GLenum name, GLint untouched)
{
    GLint value = untouched;
    GLES().GetIntegerv(name, &value);
    return value;
}
} // namespace

void InitCapsGLES30(GraphicsCaps& caps)
{
    InitCommonCapsGLES30(caps);
    GraphicsCaps::GLES& gles = caps.gles;

    // The fixed values every OpenGL ES set-up gives, then the 3.0 ones.
    caps.hasBlendColorFactors = caps.hasSeparateAlphaBlend = caps.hasBlendSub = true;
    caps.hasRenderToTexture = caps.hasRenderToCubemap = true;
    gles.useMapBufferRingDynamic = gles.alwaysUseGPUBuffers = gles.colorMaskByBlendingQuirk = false;
    caps.hasDeviceClearForPartialViewport = true;
    caps.shaderCaps = 30;
    caps.maxLights = 4;
    caps.hasAnisoFilter = ListsExtension("GL_EXT_texture_filter_anisotropic");
    caps.maxAnisoLevel = caps.hasAnisoFilter ? QueryIntegerOr(kMaxAnisotropyQuery, 1) : 1;
    const int units = std::clamp(QueryIntegerOr(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 32), 1, 32);
    caps.maxTexUnits = caps.maxTexImageUnits = caps.maxTexCoords = units;
    caps.maxMRTs = std::clamp(QueryIntegerOr(GL_MAX_DRAW_BUFFERS, 0), 0, 4);
    caps.maxTextureSize = QueryIntegerOr(GL_MAX_TEXTURE_SIZE, 0);
    caps.maxCubeMapSize = QueryIntegerOr(GL_MAX_CUBE_MAP_TEXTURE_SIZE, 0);
    caps.maxRenderTextureSize = QueryIntegerOr(GL_MAX_RENDERBUFFER_SIZE, 0);
    caps.hasMipLevelBias = caps.hasMipMaxLevel = caps.hasBlendMinMax = true;
    caps.npot = caps.npotRT = 2;
    caps.hasSRGBReadWrite = false;
    caps.hasStencilInDepthTexture = caps.hasStencilInDepthCubemap = caps.hasTwoSidedStencil = true;
    caps.hasNativeDepthTexture = caps.hasNativeDepthCubemap = caps.hasNativeShadowMap = true;
    caps.hasHighPrecisionVertexHalf = true;
    // Half-float textures filter linearly and depth textures sample in the core 3.0 API; its
    // multisampled renderbuffers are resolved by blitting, never on their own, whatever a 2.0
    // set-up earlier in the process chose.
    caps.hasHalfFloatLinearFilter = caps.hasSampleableDepthBuffer = true;
    caps.hasAutoMultiSampleResolve = false;
    caps.has3DTexture = true;
    caps.hasRenderTextureMips = false;
    caps.disableSoftShadows = false;

    // What only the 2.0 set-up fills keeps its default.
    gles.has24BitDepth = gles.hasMapBuffer = gles.hasMapBufferRange = gles.hasDiscardFramebuffer = false;
    gles.hasHalfLinearFilter = gles.hasNonLinearDepth = gles.hasDrawBuffers = false;
    gles.deviceGenerationQuirk = gles.maliQuirk = gles.pvrOrAdrenoQuirk = gles.adrenoES2Quirk = false;
    gles.preferClientArrays = gles.bufferUpdateQuirk = false;
    gles.hasAppleMSAA = gles.hasMSAARenderToTexture = false;
    gles.maxSamplesEnum = GL_MAX_SAMPLES;
    gles.maxSamples = QueryIntegerOr(GL_MAX_SAMPLES, 1);

    bool* formats = caps.supportsTextureFormat;
    // The plain formats are the record's defaults; a 2.0 set-up earlier in the process may have
    // turned some off.
    for (int format : {0, 1, 3, 4, 5, 6, 7, 8, 9, 13})
        formats[format] = true;
    formats[2] = false;
    const bool s3tc = ListsExtension("GL_EXT_texture_compression_s3tc");
    formats[10] = s3tc || ListsExtension("GL_EXT_texture_compression_dxt1");
    formats[11] = s3tc || ListsExtension("GL_CHROMIUM_texture_compression_dxt3") || ListsExtension("GL_ANGLE_texture_compression_dxt3");
    formats[12] = s3tc || ListsExtension("GL_CHROMIUM_texture_compression_dxt5") || ListsExtension("GL_ANGLE_texture_compression_dxt5");
    formats[14] = ListsExtension("GL_APPLE_texture_format_BGRA8888") || ListsExtension("GL_EXT_texture_format_BGRA8888") ||
                  ListsExtension("GL_IMG_texture_format_BGRA8888");
    const bool pvrtc = ListsExtension("GL_IMG_texture_compression_pvrtc");
    for (int format = 30; format <= 33; ++format)
        formats[format] = pvrtc;
    formats[35] = formats[36] = ListsExtension("GL_AMD_compressed_ATC_texture") || ListsExtension("GL_ATI_texture_compression_atitc");
    formats[34] = true;
    for (int format = 41; format <= 47; ++format)
        formats[format] = true;
    const bool astc = ListsExtension("GL_KHR_texture_compression_astc_ldr");
    for (int format = 48; format <= 59; ++format)
        formats[format] = astc;

    bool* rt = caps.supportsRenderTextureFormat;
    for (int format : {0, 1, 3, 4, 5, 6, 7, 8, 16, 17, 18, 19})
        rt[format] = true;
    rt[10] = false;
    const bool floatTargets = ListsExtension("GL_EXT_color_buffer_float");
    for (int format : {2, 11, 12, 13, 14, 15})
        rt[format] = floatTargets;

    gles.hasTransformFeedbackSkinning = true;
    gles.hasBufferRangeMapping = !gles.isAdrenoGpu;
    gles.uniformBuffersForSkinning = !gles.isAdrenoGpu;
    gles.excludeDynamicMapping = false;
    gles.isEmulator = caps.rendererString.find("Mali OpenGL ES Emulator") != std::string::npos;
    gles.maxUniformBlockSize = QueryIntegerOr(GL_MAX_UNIFORM_BLOCK_SIZE, 0);
    gles.maxVertexUniforms = QueryIntegerOr(GL_MAX_VERTEX_UNIFORM_COMPONENTS, 0);
}
