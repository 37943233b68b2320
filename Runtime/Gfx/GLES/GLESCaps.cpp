#include "Runtime/Gfx/GLES/GLESCaps.h"

#include "Runtime/Foundation/Files/FileSystem.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"
#include "Runtime/Gfx/GLES/AppShellGLES.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GfxDeviceCreation.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
const GraphicsCaps::GLES* g_GLESCapsForPrograms = nullptr;
std::string g_ProgramBinaryCacheFolder;

constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;
constexpr GLenum kHalfFloatOES = 0x8D61;
constexpr GLenum kHalfFloat = 0x140B;
constexpr GLenum kMaxDrawBuffers = 0x8824;
constexpr GLenum kRedEXT = 0x1903;
constexpr GLenum kRGEXT = 0x8227;

std::string StringOrUnknown(const GLubyte* text)
{
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string("<unknown>");
}

bool Ext(const char* name)
{
    return HasGLExtension(name);
}

const char* ReadDriverExtensions()
{
    return reinterpret_cast<const char*>(GLES().GetString(GL_EXTENSIONS));
}

// Every capability set-up reads the extension string of the context it runs in.
void UseDriverExtensionString()
{
    SetGLExtensionStringSource(ReadDriverExtensions);
}

GLint GetInteger(GLenum name, GLint untouched)
{
    GLint value = untouched;
    GLES().GetIntegerv(name, &value);
    return value;
}
} // namespace

std::string ParseGLDriverVersion(const char* version)
{
    if (version == nullptr)
        return "n/a";
    const std::string text(version);
    // The three leading words and the blanks after them.
    size_t at = 0;
    std::string words[3];
    for (std::string& word : words)
    {
        while (at < text.size() && text[at] == ' ')
            ++at;
        const size_t end = std::min(text.find(' ', at), text.size());
        word = text.substr(at, end - at);
        at = end;
    }
    const bool shaped = words[0].rfind("OpenGL", 0) == 0 && words[1].rfind("ES", 0) == 0 && !words[2].empty() &&
                        std::isdigit(static_cast<unsigned char>(words[2][0]));
    if (!shaped || at >= text.size())
        return "n/a";
    return text.substr(at + 1);
}

int EstimateVideoMemoryMB(int physicalMemoryMB)
{
    if (physicalMemoryMB <= 0)
        return 0;
    long long power = 1;
    while (power < physicalMemoryMB)
        power *= 2;
    return static_cast<int>(power / 4);
}

bool TestRenderTextureFormatGLES(unsigned internalFormat, unsigned format, unsigned type)
{
    const GLESDispatch& gl = GLES();
    const GLint previousFramebuffer = GetInteger(GL_FRAMEBUFFER_BINDING, 0);
    const GLint previousRenderbuffer = GetInteger(GL_RENDERBUFFER_BINDING, 0);
    const GLint previousTexture = GetInteger(GL_TEXTURE_BINDING_2D, 0);
    // Some drivers complete a colour-only framebuffer they cannot render with depth; the probe
    // asks with the 16-bit depth every render texture can have.
    GLuint texture = 0, framebuffer = 0, depth = 0;
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.GenRenderbuffers(1, &depth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), 8, 8, 0, format, type, nullptr);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    gl.BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
    gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    gl.DeleteFramebuffers(1, &framebuffer);
    gl.DeleteRenderbuffers(1, &depth);
    gl.DeleteTextures(1, &texture);
    // An unsupported format is an expected answer here, not an error to report.
    while (gl.GetError() != GL_NO_ERROR)
    {
    }
    return complete;
}

void ReadGLStrings(GraphicsCaps& caps)
{
    const GLESDispatch& gl = GLES();
    caps.rendererString = StringOrUnknown(gl.GetString(GL_RENDERER));
    caps.vendorString = StringOrUnknown(gl.GetString(GL_VENDOR));
    caps.versionString = StringOrUnknown(gl.GetString(GL_VERSION));
    const GLubyte* version = gl.GetString(GL_VERSION);
    caps.driverVersionString = ParseGLDriverVersion(reinterpret_cast<const char*>(version));
    caps.fixedVersionString = caps.versionString;

    caps.videoMemoryMB = static_cast<float>(EstimateVideoMemoryMB(QueryPhysicalMemoryMB()));

    caps.gles.maxAttributes = GetInteger(GL_MAX_VERTEX_ATTRIBS, 0);
    caps.gles.maxVaryings = GetInteger(GL_MAX_VARYING_VECTORS, 0);
    caps.gles.maxVertexTextureUnits = GetInteger(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, 0);
    if (caps.gles.maxSamplesEnum == 0)
        caps.gles.maxSamplesEnum = GL_MAX_SAMPLES_APPLE;
    if (caps.hasMultiSample)
        caps.gles.maxSamples = GetInteger(caps.gles.maxSamplesEnum, 0);

    const std::string& renderer = caps.rendererString;
    caps.gles.isPvrGpu = renderer.find("PowerVR") != std::string::npos;
    caps.gles.isMaliGpu = renderer.find("Mali") != std::string::npos;
    caps.gles.isAdrenoGpu = renderer.find("Adreno") != std::string::npos;
    caps.gles.isTegraGpu = renderer.find("Tegra") != std::string::npos;
    caps.gles.isIntelGpu = renderer.find("Intel") != std::string::npos;
    caps.gles.isPvrGpu = true;

    const GLESEntryPoints& entries = GetGLESEntryPoints();
    caps.gles.hasDebugMarkers =
        Ext("GL_EXT_debug_marker") && entries.PushGroupMarker != nullptr && entries.PopGroupMarker != nullptr;
    caps.gles.hasAlphaTestQCOM = Ext("GL_QCOM_alpha_test") && entries.AlphaFuncQCOM != nullptr;
    caps.gles.hasDebugOutput =
        Ext("GL_KHR_debug") && entries.DebugMessageControl != nullptr && entries.DebugMessageCallback != nullptr;
    caps.gles.forceFullBufferUploads = false;

    ConsolePrintf("Renderer: %s\n", caps.rendererString.c_str());
    ConsolePrintf("Vendor:   %s\n", caps.vendorString.c_str());
    ConsolePrintf("Version:  %s\n", caps.versionString.c_str());
    const GLubyte* extensions = gl.GetString(GL_EXTENSIONS);
    if (extensions != nullptr)
        ConsolePrintLongText(reinterpret_cast<const char*>(extensions), -1);
    else
        ConsolePrintf("glGetString(GL_EXTENSIONS) - failure");

    g_GLESCapsForPrograms = &caps.gles;
}

const GraphicsCaps::GLES* GetGLESCapsForPrograms()
{
    return g_GLESCapsForPrograms;
}

bool InitProgramBinaryCache()
{
    const GLubyte* rendererText = GLES().GetString(GL_RENDERER);
    const std::string renderer = rendererText ? reinterpret_cast<const char*>(rendererText) : "";
    if (renderer.find("Immersion") != std::string::npos || renderer.find("GC1000") != std::string::npos)
        return false;
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    if (entries.GetProgramBinary == nullptr || entries.ProgramBinary == nullptr)
        return false;
    if (GetInteger(GL_NUM_PROGRAM_BINARY_FORMATS_OES, 0) <= 0)
        return false;
    const std::string caches = CachesFolderPath();
    g_ProgramBinaryCacheFolder = caches + "/KestoShaderCache/";
    // A fresh data folder has no caches folder yet, and the shader cache goes inside it.
    if (!IsDirectory(caches))
        CreateDirectory(caches);
    if (!IsDirectory(g_ProgramBinaryCacheFolder))
        CreateDirectory(g_ProgramBinaryCacheFolder);
    return true;
}

const std::string& GetProgramBinaryCacheFolder()
{
    return g_ProgramBinaryCacheFolder;
}

void InitCommonCapsGLES20(GraphicsCaps& caps)
{
    UseDriverExtensionString();
    LoadGLESEntryPointsExtended();
    bool appleMSAA = false, renderToTexture = false;
    uint32_t maxSamplesEnum = 0;
    ChooseMultisampleExtension(appleMSAA, renderToTexture, maxSamplesEnum);
    caps.gles.hasAppleMSAA = appleMSAA;
    caps.gles.maxSamplesEnum = maxSamplesEnum;
    caps.gles.hasMSAARenderToTexture = renderToTexture;
    caps.hasMultiSample = appleMSAA || renderToTexture;
    caps.hasMultiSampleRT = caps.hasMultiSample;
    // Multisampled render-to-texture writes the texture itself; the Apple path needs a resolve.
    caps.hasAutoMultiSampleResolve = renderToTexture && !appleMSAA;
    ReadGLStrings(caps);
    caps.gles.halfFloatType = kHalfFloatOES;
    caps.gles.hasBinaryShaders = Ext("GL_OES_get_program_binary") && InitProgramBinaryCache();
    caps.gles.hasUniformBuffers = false;
    caps.gles.useHighpDefaultFSPrec = caps.gles.isTegraGpu || caps.gles.isAdrenoGpu;
}

void InitCommonCapsGLES30(GraphicsCaps& caps)
{
    UseDriverExtensionString();
    LoadGLES3EntryPoints();
    caps.hasMultiSample = true;
    caps.hasMultiSampleRT = true;
    ReadGLStrings(caps);
    caps.gles.maxAttributes = std::min(caps.gles.maxAttributes, 11);
    caps.gles.halfFloatType = kHalfFloat;
    caps.gles.hasBinaryShaders = InitProgramBinaryCache();
    caps.gles.hasUniformBuffers = true;
    caps.gles.useHighpDefaultFSPrec = true;
}

bool EnableGLES3BuffersOnGLES3Context(GraphicsCaps& caps)
{
    GraphicsCaps::GLES& gles = caps.gles;
    gles.hasBufferRangeMapping = false;
    // Mesa answers a version-2 request with its newest context: the shell's choice of API
    // decides, the driver's version string only confirms it.
    if (GetSelectedRenderingAPI() != 3 || caps.versionString.rfind("OpenGL ES 3", 0) != 0)
        return false;
    GLESEntryPoints& entries = GetGLESEntryPoints();
    LoadGLES3BufferEntryPoints(entries);
    if (entries.MapBufferRange == nullptr || entries.UnmapBuffer == nullptr ||
        entries.FlushMappedBufferRange == nullptr)
        return false;
    gles.hasBufferRangeMapping = true;
    gles.excludeDynamicMapping = false;
    gles.hasUniformBuffers = entries.BindBufferBase != nullptr && entries.GetActiveUniformBlockiv != nullptr &&
                             entries.GetActiveUniformBlockName != nullptr && entries.UniformBlockBinding != nullptr &&
                             entries.GetActiveUniformsiv != nullptr;
    return true;
}

void InitCapsGLES20(GraphicsCaps& caps)
{
    InitCommonCapsGLES20(caps);
    GraphicsCaps::GLES& gles = caps.gles;
    const GLESEntryPoints& entries = GetGLESEntryPoints();

    // The fixed values every OpenGL ES set-up gives, then the 2.0 ones.
    caps.hasBlendColorFactors = caps.hasSeparateAlphaBlend = caps.hasBlendSub = true;
    caps.hasRenderToTexture = caps.hasRenderToCubemap = true;
    gles.useMapBufferRingDynamic = gles.alwaysUseGPUBuffers = gles.colorMaskByBlendingQuirk = false;
    caps.hasDeviceClearForPartialViewport = true;
    caps.has3DTexture = false;
    caps.hasRenderTextureMips = true;
    caps.disableSoftShadows = true;
    caps.shaderCaps = 30;
    caps.maxLights = 4;
    caps.hasAnisoFilter = Ext("GL_EXT_texture_filter_anisotropic");
    caps.maxAnisoLevel = caps.hasAnisoFilter ? GetInteger(kMaxTextureMaxAnisotropy, 1) : 1;
    const int units = std::clamp(GetInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, 32), 1, 32);
    caps.maxTexUnits = caps.maxTexImageUnits = caps.maxTexCoords = units;
    caps.maxTextureSize = GetInteger(GL_MAX_TEXTURE_SIZE, 0);
    caps.maxCubeMapSize = GetInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE, 0);
    caps.maxRenderTextureSize = GetInteger(GL_MAX_RENDERBUFFER_SIZE, 0);
    caps.hasMipLevelBias = Ext("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = Ext("GL_APPLE_texture_max_level");
    caps.hasBlendMinMax = Ext("GL_EXT_blend_minmax");
    caps.npot = Ext("GL_OES_texture_npot") || Ext("GL_ARB_texture_non_power_of_two") ? 2 : 1;
    caps.npotRT = caps.npot;
    const bool hasRG = Ext("GL_EXT_texture_rg");

    bool* formats = caps.supportsTextureFormat;
    formats[2] = formats[5] = formats[8] = formats[9] = false;
    const bool s3tc = Ext("GL_EXT_texture_compression_s3tc");
    formats[10] = s3tc || Ext("GL_EXT_texture_compression_dxt1");
    formats[11] = s3tc || Ext("GL_CHROMIUM_texture_compression_dxt3") || Ext("GL_ANGLE_texture_compression_dxt3");
    formats[12] = s3tc || Ext("GL_CHROMIUM_texture_compression_dxt5") || Ext("GL_ANGLE_texture_compression_dxt5");
    formats[14] = Ext("GL_APPLE_texture_format_BGRA8888") || Ext("GL_EXT_texture_format_BGRA8888") ||
                  Ext("GL_IMG_texture_format_BGRA8888");
    const bool pvrtc = Ext("GL_IMG_texture_compression_pvrtc");
    for (int format = 30; format <= 33; ++format)
        formats[format] = pvrtc;
    formats[34] = Ext("GL_OES_compressed_ETC1_RGB8_texture");
    formats[35] = formats[36] = Ext("GL_AMD_compressed_ATC_texture") || Ext("GL_ATI_texture_compression_atitc");

    caps.hasStencilInDepthTexture = caps.hasStencilInDepthCubemap = caps.hasTwoSidedStencil =
        Ext("GL_OES_packed_depth_stencil");
    if (gles.isAdrenoGpu && !Ext("GL_OES_depth_texture_cube_map"))
        caps.hasStencilInDepthCubemap = false;
    caps.hasNativeDepthTexture = Ext("GL_OES_depth_texture") || Ext("GL_GOOGLE_depth_texture");
    caps.hasNativeDepthCubemap = caps.hasNativeDepthTexture && caps.hasStencilInDepthCubemap;
    gles.has24BitDepth = Ext("GL_OES_depth24");
    caps.hasNativeShadowMap = Ext("GL_EXT_shadow_samplers");
    caps.hasHighPrecisionVertexHalf = Ext("GL_OES_vertex_half_float");
    caps.hasSRGBReadWrite = Ext("GL_EXT_sRGB") && Ext("GL_NV_sRGB_formats");
    gles.hasNonLinearDepth = Ext("GL_NV_depth_nonlinear");
    gles.hasMapBuffer = Ext("GL_OES_mapbuffer") && entries.MapBuffer != nullptr && entries.UnmapBuffer != nullptr;
    gles.hasMapBufferRange =
        Ext("GL_EXT_map_buffer_range") && entries.MapBufferRange != nullptr && entries.UnmapBuffer != nullptr;
    gles.hasDrawBuffers =
        Ext("GL_NV_draw_buffers") && Ext("GL_NV_fbo_color_attachments") && entries.DrawBuffers != nullptr;
    caps.maxMRTs = gles.hasDrawBuffers ? std::clamp(GetInteger(kMaxDrawBuffers, 1), 1, 4) : 1;
    gles.hasDiscardFramebuffer = Ext("GL_EXT_discard_framebuffer") && entries.DiscardFramebuffer != nullptr;
    gles.hasHalfLinearFilter = Ext("GL_OES_texture_half_float_linear");
    caps.hasHalfFloatLinearFilter = gles.hasHalfLinearFilter;
    caps.hasSampleableDepthBuffer = caps.hasNativeDepthTexture;
    gles.deviceGenerationQuirk = QueryDeviceGeneration() == 10 && IsSystemVersionInRange("4.3", "5.0");
    gles.maliQuirk = gles.isMaliGpu;
    gles.pvrOrAdrenoQuirk = gles.isPvrGpu || gles.isAdrenoGpu;
    if (gles.isPvrGpu || gles.isAdrenoGpu)
        gles.preferClientArrays = gles.bufferUpdateQuirk = true;
    else
    {
        gles.preferClientArrays = gles.isMaliGpu;
        gles.bufferUpdateQuirk = true;
    }
    gles.adrenoES2Quirk = gles.isAdrenoGpu && caps.versionString.find("OpenGL ES 2") != std::string::npos;

    // Render-texture formats, after the depth capabilities they depend on.
    bool* rt = caps.supportsRenderTextureFormat;
    const bool halfFloat = Ext("GL_OES_texture_half_float") && Ext("GL_EXT_color_buffer_half_float");
    const bool fullFloat = Ext("GL_OES_texture_float") && Ext("GL_EXT_color_buffer_float");
    rt[0] = true;
    rt[1] = caps.hasNativeDepthTexture;
    rt[2] = halfFloat && TestRenderTextureFormatGLES(GL_RGBA, GL_RGBA, kHalfFloatOES);
    rt[3] = caps.hasNativeShadowMap;
    rt[4] = TestRenderTextureFormatGLES(GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    rt[5] = TestRenderTextureFormatGLES(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    rt[6] = TestRenderTextureFormatGLES(GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
    rt[8] = rt[10] = false;
    rt[11] = fullFloat && TestRenderTextureFormatGLES(GL_RGBA, GL_RGBA, GL_FLOAT);
    rt[12] = fullFloat && hasRG && TestRenderTextureFormatGLES(kRGEXT, kRGEXT, GL_FLOAT);
    rt[14] = fullFloat && hasRG && TestRenderTextureFormatGLES(kRedEXT, kRedEXT, GL_FLOAT);
    rt[13] = halfFloat && hasRG && TestRenderTextureFormatGLES(kRGEXT, kRGEXT, kHalfFloatOES);
    rt[15] = halfFloat && hasRG && TestRenderTextureFormatGLES(kRedEXT, kRedEXT, kHalfFloatOES);
    rt[16] = hasRG;
}
