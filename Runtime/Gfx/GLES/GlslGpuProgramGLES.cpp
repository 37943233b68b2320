#include "Runtime/Gfx/GLES/GlslGpuProgramGLES.h"

#include "Runtime/Foundation/Files/FileSystem.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GlslProgramBinaryCacheGLES.h"
#include "Runtime/Gfx/GLES/GlslShaderObjectsGLES.h"
#include "Runtime/Gfx/GLES/GlslStageSection.h"
#include "Runtime/Gfx/GLES/GlslUniformParamsGLES.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Gfx/ShaderChannelMap.h"
#include "Runtime/Shaders/CurrentShaderName.h"

namespace
{
bool UsesVertexTextures(const std::string& vertexText)
{
    return vertexText.find("texture2D") != std::string::npos || vertexText.find("tex2D") != std::string::npos;
}
} // namespace

GlslGpuProgramGLES::GlslGpuProgramGLES(const std::string& source, GpuProgramParameters& parameters)
{
    m_Kind = GpuProgramKind::GLES;
    m_NotSupported = false;
    if (source.empty())
        return;
    m_NotSupported = true;
    GpuProgramParamTable& table = parameters.MakeParamTable();
    ShaderChannelMap& channels = parameters.MakeChannelMap();
    const std::string& shaderName = GetCurrentShaderName();
    if (!CreateProgramFromSource(*this, source, channels))
    {
        ConsolePrintf("Warning: Creation of shader '%s' failed.\n", shaderName.c_str());
        return;
    }
    FillProgramParams(m_Variants[0].program, table, parameters.propertyNames);
    m_Variants[0].cache.Allocate(table, -1, -1);
    if (static_cast<int>(table.GetTextureParams().size()) > GetGraphicsCaps().maxTexImageUnits)
    {
        ConsolePrintf("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n",
                      shaderName.c_str());
        return;
    }
    m_NotSupported = false;
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    const GLESDispatch& gl = GLES();
    for (Variant& variant : m_Variants)
    {
        if (variant.vertexShader != 0)
            gl.DeleteShader(variant.vertexShader);
        if (variant.fragmentShader != 0)
            gl.DeleteShader(variant.fragmentShader);
        if (variant.program != 0)
            gl.DeleteProgram(variant.program);
        variant.cache.Free();
    }
}

void GlslGpuProgramGLES::KeepTexts(const std::string& vertexText, const std::string& fragmentText)
{
    m_VertexText = vertexText;
    m_SourceText = fragmentText;
}

GpuProgram* CreateGlslGpuProgramGLES(const char* text, GpuProgramParameters& parameters)
{
    return new GlslGpuProgramGLES(text != nullptr ? text : "", parameters);
}

bool CreateProgramFromSource(GlslGpuProgramGLES& program, const std::string& source, ShaderChannelMap& channels)
{
    GlslGpuProgramGLES::Variant& variant = program.GetVariant(0);
    variant.program = GLES().CreateProgram();
    std::string outside = source;
    const std::string vertexSection = ExtractStageSection("VERTEX", outside, &outside);
    const std::string fragmentSection = ExtractStageSection("FRAGMENT", outside, &outside);
    const std::string vertexText = outside + vertexSection;
    const std::string fragmentText = outside + fragmentSection;
    // A failed link has printed the program's log already.
    if (!CompileProgram(program, 0, vertexText, fragmentText, channels))
        return false;
    program.KeepTexts(vertexText, fragmentText);
    return true;
}

bool CompileProgram(GlslGpuProgramGLES& program, int fogMode, const std::string& vertexText,
                    const std::string& fragmentText, ShaderChannelMap& channels)
{
    const GLESDispatch& gl = GLES();
    const GraphicsCaps& caps = GetGraphicsCaps();
    GlslGpuProgramGLES::Variant& variant = program.GetVariant(fogMode);
    const GLuint plainProgram = program.GetVariant(0).program;
    const std::string preparedFragment = InsertDefaultFloatPrecision(fragmentText, caps.gles.useHighpDefaultFSPrec);

    const std::string cachePath = ProgramBinaryCachePath(fogMode, vertexText, preparedFragment);
    if (!cachePath.empty() && IsRegularFile(cachePath))
    {
        bool bound = true;
        if (variant.program == plainProgram)
            bound = BindAttributesFromSource(vertexText, channels, variant.program);
        else
            CopyAttributeBindings(variant.program, plainProgram);
        if (bound && LoadProgramBinary(variant.program, cachePath))
            return true;
    }

    if (caps.gles.maxVertexTextureUnits == 0 && UsesVertexTextures(vertexText))
    {
        const std::string message = FormatString("GLES20: %s:\n", GetCurrentShaderName().c_str());
        ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
        ReportLogMessage("GLES20: vprog textures are used, but not supported.\n", 0, "", 0, kLogModeError, 0);
        return false;
    }

    variant.vertexShader = gl.CreateShader(GL_VERTEX_SHADER);
    if (variant.program == plainProgram)
        BindAttributesFromSource(vertexText, channels, variant.program);
    else
        CopyAttributeBindings(variant.program, plainProgram);
    if (!CompileShaderObject(variant.vertexShader, kGlslLogVertexShader, vertexText))
        return false;

    variant.fragmentShader = gl.CreateShader(GL_FRAGMENT_SHADER);
    if (!CompileShaderObject(variant.fragmentShader, kGlslLogFragmentShader, preparedFragment))
        return false;

    gl.AttachShader(variant.program, variant.vertexShader);
    gl.AttachShader(variant.program, variant.fragmentShader);
    gl.LinkProgram(variant.program);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(variant.program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        PrintShaderLog(variant.program, kGlslLogProgram, nullptr);
        return false;
    }
    StoreProgramBinary(variant.program, cachePath);
    return true;
}
