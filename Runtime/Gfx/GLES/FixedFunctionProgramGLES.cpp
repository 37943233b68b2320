#include "Runtime/Gfx/GLES/FixedFunctionProgramGLES.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Gfx/GLES/DeviceStateGLES.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GlslShaderObjectsGLES.h"
#include "Runtime/Gfx/GLES/GlslUniformParamsGLES.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"

namespace
{
constexpr int kSamplerCount = 8;

void MakeCurrent(GLuint program)
{
    if (DeviceStateGLES* state = GetCurrentDeviceStateGLES())
        UseProgramCached(*state, program);
    else
        GLES().UseProgram(program);
}
} // namespace

FixedFunctionProgramGLES::FixedFunctionProgramGLES(GLuint vertexShader, GLuint fragmentShader)
    : m_VertexShader(vertexShader), m_FragmentShader(fragmentShader)
{
    const GLESDispatch& gl = GLES();
    m_Program = gl.CreateProgram();
    // Every attribute name gets its location, whether the text uses it or not.
    const int maxAttributes = GetGraphicsCaps().gles.maxAttributes;
    for (const GlslVertexAttribute& attribute : kGlslVertexAttributes)
        if (attribute.location >= 0 && attribute.location < maxAttributes)
            gl.BindAttribLocation(m_Program, static_cast<GLuint>(attribute.location), attribute.name);
    gl.AttachShader(m_Program, vertexShader);
    gl.AttachShader(m_Program, fragmentShader);
    gl.LinkProgram(m_Program);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(m_Program, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE)
    {
        PrintShaderLog(m_Program, kGlslLogProgram, nullptr);
        gl.DeleteProgram(m_Program);
        m_Program = 0;
        return;
    }

    MakeCurrent(m_Program);
    FillUniformParams(m_Program, m_Params, nullptr, false);
    for (int unit = 0; unit < kSamplerCount; ++unit)
    {
        const GLint location = gl.GetUniformLocation(m_Program, FormatString("u_sampler%d", unit).c_str());
        if (location != -1)
            gl.Uniform1i(location, unit);
    }
    if (GfxDevice* device = GetCurrentGfxDevice())
        for (const GpuProgramParamTable::ConstantBuffer& buffer : m_Params.GetConstantBuffers())
            device->SetShaderConstantBuffers(buffer.nameID, buffer.size);
    m_UniformCache.Allocate(m_Params, -1, -1);
}

FixedFunctionProgramGLES::~FixedFunctionProgramGLES()
{
    if (m_Program != 0)
        GLES().DeleteProgram(m_Program);
    m_UniformCache.Free();
}

void FixedFunctionProgramGLES::Apply(const BuiltinShaderParamValues& values)
{
    MakeCurrent(m_Program);
    ApplyProgramValues(m_UniformCache, m_Params, &values, nullptr);
}
