#include "Runtime/Gfx/GLES/GLESDispatch.h"

#include "Kits/Host/HostGLContext.h"
#include "Runtime/Foundation/Log/Console.h"

#include <dlfcn.h>

#include <mutex>

namespace
{
const GLESDispatch* g_Installed = nullptr;

template <typename Function>
void Load(Function& entry, const char* name)
{
    entry = reinterpret_cast<Function>(GetGLProcAddress(name));
}

GLESDispatch LoadRealDispatch()
{
    GLESDispatch gl;
    Load(gl.ActiveTexture, "glActiveTexture");
    Load(gl.BindFramebuffer, "glBindFramebuffer");
    Load(gl.BindTexture, "glBindTexture");
    Load(gl.BlendEquationSeparate, "glBlendEquationSeparate");
    Load(gl.BlendFuncSeparate, "glBlendFuncSeparate");
    Load(gl.CheckFramebufferStatus, "glCheckFramebufferStatus");
    Load(gl.Clear, "glClear");
    Load(gl.ClearColor, "glClearColor");
    Load(gl.ClearDepthf, "glClearDepthf");
    Load(gl.ClearStencil, "glClearStencil");
    Load(gl.ColorMask, "glColorMask");
    Load(gl.CullFace, "glCullFace");
    Load(gl.DeleteFramebuffers, "glDeleteFramebuffers");
    Load(gl.DeleteTextures, "glDeleteTextures");
    Load(gl.DepthFunc, "glDepthFunc");
    Load(gl.DepthMask, "glDepthMask");
    Load(gl.Disable, "glDisable");
    Load(gl.DisableVertexAttribArray, "glDisableVertexAttribArray");
    Load(gl.Enable, "glEnable");
    Load(gl.Finish, "glFinish");
    Load(gl.FramebufferTexture2D, "glFramebufferTexture2D");
    Load(gl.FrontFace, "glFrontFace");
    Load(gl.GenFramebuffers, "glGenFramebuffers");
    Load(gl.GenTextures, "glGenTextures");
    Load(gl.GetError, "glGetError");
    Load(gl.GetFloatv, "glGetFloatv");
    Load(gl.GetIntegerv, "glGetIntegerv");
    Load(gl.GetString, "glGetString");
    Load(gl.IsEnabled, "glIsEnabled");
    Load(gl.PolygonOffset, "glPolygonOffset");
    Load(gl.ReadPixels, "glReadPixels");
    Load(gl.Scissor, "glScissor");
    Load(gl.StencilFunc, "glStencilFunc");
    Load(gl.StencilFuncSeparate, "glStencilFuncSeparate");
    Load(gl.StencilMask, "glStencilMask");
    Load(gl.StencilOp, "glStencilOp");
    Load(gl.StencilOpSeparate, "glStencilOpSeparate");
    Load(gl.TexImage2D, "glTexImage2D");
    Load(gl.UseProgram, "glUseProgram");
    Load(gl.Viewport, "glViewport");
    Load(gl.BindBuffer, "glBindBuffer");
    Load(gl.BufferData, "glBufferData");
    Load(gl.BufferSubData, "glBufferSubData");
    Load(gl.DeleteBuffers, "glDeleteBuffers");
    Load(gl.DrawElements, "glDrawElements");
    Load(gl.GenBuffers, "glGenBuffers");
    Load(gl.AttachShader, "glAttachShader");
    Load(gl.BindAttribLocation, "glBindAttribLocation");
    Load(gl.CompileShader, "glCompileShader");
    Load(gl.CreateProgram, "glCreateProgram");
    Load(gl.CreateShader, "glCreateShader");
    Load(gl.DeleteProgram, "glDeleteProgram");
    Load(gl.DeleteShader, "glDeleteShader");
    Load(gl.DrawArrays, "glDrawArrays");
    Load(gl.EnableVertexAttribArray, "glEnableVertexAttribArray");
    Load(gl.GetActiveAttrib, "glGetActiveAttrib");
    Load(gl.GetAttribLocation, "glGetAttribLocation");
    Load(gl.GetActiveUniform, "glGetActiveUniform");
    Load(gl.GetProgramInfoLog, "glGetProgramInfoLog");
    Load(gl.GetProgramiv, "glGetProgramiv");
    Load(gl.GetShaderInfoLog, "glGetShaderInfoLog");
    Load(gl.GetShaderiv, "glGetShaderiv");
    Load(gl.GetUniformLocation, "glGetUniformLocation");
    Load(gl.LinkProgram, "glLinkProgram");
    Load(gl.ShaderSource, "glShaderSource");
    Load(gl.Uniform1fv, "glUniform1fv");
    Load(gl.Uniform1i, "glUniform1i");
    Load(gl.Uniform1iv, "glUniform1iv");
    Load(gl.Uniform2fv, "glUniform2fv");
    Load(gl.Uniform2iv, "glUniform2iv");
    Load(gl.Uniform3fv, "glUniform3fv");
    Load(gl.Uniform3iv, "glUniform3iv");
    Load(gl.Uniform4fv, "glUniform4fv");
    Load(gl.Uniform4iv, "glUniform4iv");
    Load(gl.UniformMatrix3fv, "glUniformMatrix3fv");
    Load(gl.UniformMatrix4fv, "glUniformMatrix4fv");
    Load(gl.VertexAttribPointer, "glVertexAttribPointer");
    Load(gl.CompressedTexImage2D, "glCompressedTexImage2D");
    Load(gl.TexSubImage2D, "glTexSubImage2D");
    Load(gl.TexParameteri, "glTexParameteri");
    Load(gl.TexParameterf, "glTexParameterf");
    Load(gl.PixelStorei, "glPixelStorei");
    Load(gl.GenerateMipmap, "glGenerateMipmap");
    Load(gl.CopyTexSubImage2D, "glCopyTexSubImage2D");
    Load(gl.GenRenderbuffers, "glGenRenderbuffers");
    Load(gl.DeleteRenderbuffers, "glDeleteRenderbuffers");
    Load(gl.BindRenderbuffer, "glBindRenderbuffer");
    Load(gl.RenderbufferStorage, "glRenderbufferStorage");
    Load(gl.FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    Load(gl.GetFramebufferAttachmentParameteriv, "glGetFramebufferAttachmentParameteriv");
    return gl;
}
} // namespace

void* GetGLProcAddress(const char* name)
{
    static std::once_flag opened;
    static void* self = nullptr;
    std::call_once(opened, [] { self = dlopen(nullptr, RTLD_LAZY); });
    if (name == nullptr)
        return nullptr;
    if (self != nullptr)
        if (void* address = dlsym(self, name))
            return address;
    return HostGLGetProcAddress(name);
}

const GLESDispatch& GetRealGLESDispatch()
{
    static const GLESDispatch real = LoadRealDispatch();
    return real;
}

const GLESDispatch& GLES()
{
    return g_Installed ? *g_Installed : GetRealGLESDispatch();
}

void SetGLESDispatch(const GLESDispatch* dispatch)
{
    g_Installed = dispatch;
}

bool IsGLESDispatchComplete(const GLESDispatch& dispatch)
{
    // Every member is a function pointer of the same size; a null one means a missing function.
    const void* const* entries = reinterpret_cast<const void* const*>(&dispatch);
    for (size_t i = 0; i < sizeof(GLESDispatch) / sizeof(void*); ++i)
        if (entries[i] == nullptr)
            return false;
    return true;
}

bool CheckErrorGLES(const char* file, int line)
{
    const GLenum error = GLES().GetError ? GLES().GetError() : GL_NO_ERROR;
    if (error == GL_NO_ERROR)
        return false;
    ConsolePrintf("OpenGLES error 0x%04X in %s:%i\n", static_cast<unsigned>(error), file, line);
    return true;
}
