#include "Runtime/Gfx/GLES/GLESDispatch.h"

#include "Kits/Host/HostGLContext.h"
#include "Runtime/Foundation/Log/Console.h"

#include <dlfcn.h>

#include <mutex>

namespace
{
const GLESDispatch* g_Installed = nullptr;

GLESDispatch LoadRealDispatch()
{
    GLESDispatch gl;
    LoadGLFunction(gl.ActiveTexture, "glActiveTexture");
    LoadGLFunction(gl.BindFramebuffer, "glBindFramebuffer");
    LoadGLFunction(gl.BindTexture, "glBindTexture");
    LoadGLFunction(gl.BlendEquationSeparate, "glBlendEquationSeparate");
    LoadGLFunction(gl.BlendFuncSeparate, "glBlendFuncSeparate");
    LoadGLFunction(gl.CheckFramebufferStatus, "glCheckFramebufferStatus");
    LoadGLFunction(gl.Clear, "glClear");
    LoadGLFunction(gl.ClearColor, "glClearColor");
    LoadGLFunction(gl.ClearDepthf, "glClearDepthf");
    LoadGLFunction(gl.ClearStencil, "glClearStencil");
    LoadGLFunction(gl.ColorMask, "glColorMask");
    LoadGLFunction(gl.CullFace, "glCullFace");
    LoadGLFunction(gl.DeleteFramebuffers, "glDeleteFramebuffers");
    LoadGLFunction(gl.DeleteTextures, "glDeleteTextures");
    LoadGLFunction(gl.DepthFunc, "glDepthFunc");
    LoadGLFunction(gl.DepthMask, "glDepthMask");
    LoadGLFunction(gl.Disable, "glDisable");
    LoadGLFunction(gl.DisableVertexAttribArray, "glDisableVertexAttribArray");
    LoadGLFunction(gl.Enable, "glEnable");
    LoadGLFunction(gl.Finish, "glFinish");
    LoadGLFunction(gl.FramebufferTexture2D, "glFramebufferTexture2D");
    LoadGLFunction(gl.FrontFace, "glFrontFace");
    LoadGLFunction(gl.GenFramebuffers, "glGenFramebuffers");
    LoadGLFunction(gl.GenTextures, "glGenTextures");
    LoadGLFunction(gl.GetError, "glGetError");
    LoadGLFunction(gl.GetFloatv, "glGetFloatv");
    LoadGLFunction(gl.GetIntegerv, "glGetIntegerv");
    LoadGLFunction(gl.GetString, "glGetString");
    LoadGLFunction(gl.IsEnabled, "glIsEnabled");
    LoadGLFunction(gl.PolygonOffset, "glPolygonOffset");
    LoadGLFunction(gl.ReadPixels, "glReadPixels");
    LoadGLFunction(gl.Scissor, "glScissor");
    LoadGLFunction(gl.StencilFunc, "glStencilFunc");
    LoadGLFunction(gl.StencilFuncSeparate, "glStencilFuncSeparate");
    LoadGLFunction(gl.StencilMask, "glStencilMask");
    LoadGLFunction(gl.StencilOp, "glStencilOp");
    LoadGLFunction(gl.StencilOpSeparate, "glStencilOpSeparate");
    LoadGLFunction(gl.TexImage2D, "glTexImage2D");
    LoadGLFunction(gl.UseProgram, "glUseProgram");
    LoadGLFunction(gl.Viewport, "glViewport");
    LoadGLFunction(gl.BindBuffer, "glBindBuffer");
    LoadGLFunction(gl.BufferData, "glBufferData");
    LoadGLFunction(gl.BufferSubData, "glBufferSubData");
    LoadGLFunction(gl.DeleteBuffers, "glDeleteBuffers");
    LoadGLFunction(gl.DrawElements, "glDrawElements");
    LoadGLFunction(gl.GenBuffers, "glGenBuffers");
    LoadGLFunction(gl.AttachShader, "glAttachShader");
    LoadGLFunction(gl.BindAttribLocation, "glBindAttribLocation");
    LoadGLFunction(gl.CompileShader, "glCompileShader");
    LoadGLFunction(gl.CreateProgram, "glCreateProgram");
    LoadGLFunction(gl.CreateShader, "glCreateShader");
    LoadGLFunction(gl.DeleteProgram, "glDeleteProgram");
    LoadGLFunction(gl.DeleteShader, "glDeleteShader");
    LoadGLFunction(gl.DrawArrays, "glDrawArrays");
    LoadGLFunction(gl.EnableVertexAttribArray, "glEnableVertexAttribArray");
    LoadGLFunction(gl.GetActiveAttrib, "glGetActiveAttrib");
    LoadGLFunction(gl.GetAttribLocation, "glGetAttribLocation");
    LoadGLFunction(gl.GetActiveUniform, "glGetActiveUniform");
    LoadGLFunction(gl.GetProgramInfoLog, "glGetProgramInfoLog");
    LoadGLFunction(gl.GetProgramiv, "glGetProgramiv");
    LoadGLFunction(gl.GetShaderInfoLog, "glGetShaderInfoLog");
    LoadGLFunction(gl.GetShaderiv, "glGetShaderiv");
    LoadGLFunction(gl.GetUniformLocation, "glGetUniformLocation");
    LoadGLFunction(gl.LinkProgram, "glLinkProgram");
    LoadGLFunction(gl.ShaderSource, "glShaderSource");
    LoadGLFunction(gl.Uniform1fv, "glUniform1fv");
    LoadGLFunction(gl.Uniform1i, "glUniform1i");
    LoadGLFunction(gl.Uniform1iv, "glUniform1iv");
    LoadGLFunction(gl.Uniform2fv, "glUniform2fv");
    LoadGLFunction(gl.Uniform2iv, "glUniform2iv");
    LoadGLFunction(gl.Uniform3fv, "glUniform3fv");
    LoadGLFunction(gl.Uniform3iv, "glUniform3iv");
    LoadGLFunction(gl.Uniform4fv, "glUniform4fv");
    LoadGLFunction(gl.Uniform4iv, "glUniform4iv");
    LoadGLFunction(gl.UniformMatrix3fv, "glUniformMatrix3fv");
    LoadGLFunction(gl.UniformMatrix4fv, "glUniformMatrix4fv");
    LoadGLFunction(gl.VertexAttribPointer, "glVertexAttribPointer");
    LoadGLFunction(gl.CompressedTexImage2D, "glCompressedTexImage2D");
    LoadGLFunction(gl.TexSubImage2D, "glTexSubImage2D");
    LoadGLFunction(gl.TexParameteri, "glTexParameteri");
    LoadGLFunction(gl.TexParameterf, "glTexParameterf");
    LoadGLFunction(gl.PixelStorei, "glPixelStorei");
    LoadGLFunction(gl.GenerateMipmap, "glGenerateMipmap");
    LoadGLFunction(gl.CopyTexSubImage2D, "glCopyTexSubImage2D");
    LoadGLFunction(gl.GenRenderbuffers, "glGenRenderbuffers");
    LoadGLFunction(gl.DeleteRenderbuffers, "glDeleteRenderbuffers");
    LoadGLFunction(gl.BindRenderbuffer, "glBindRenderbuffer");
    LoadGLFunction(gl.RenderbufferStorage, "glRenderbufferStorage");
    LoadGLFunction(gl.FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    LoadGLFunction(gl.GetFramebufferAttachmentParameteriv, "glGetFramebufferAttachmentParameteriv");
    LoadGLFunction(gl.BlitFramebuffer, "glBlitFramebuffer");
    LoadGLFunction(gl.InvalidateFramebuffer, "glInvalidateFramebuffer");
    LoadGLFunction(gl.DrawBuffers, "glDrawBuffers");
    LoadGLFunction(gl.ReadBuffer, "glReadBuffer");
    LoadGLFunction(gl.TexImage3D, "glTexImage3D");
    LoadGLFunction(gl.CompressedTexSubImage2D, "glCompressedTexSubImage2D");
    LoadGLFunction(gl.RenderbufferStorageMultisample, "glRenderbufferStorageMultisample");
    LoadGLFunction(gl.GenVertexArrays, "glGenVertexArrays");
    LoadGLFunction(gl.DeleteVertexArrays, "glDeleteVertexArrays");
    LoadGLFunction(gl.BindVertexArray, "glBindVertexArray");
    LoadGLFunction(gl.VertexAttribIPointer, "glVertexAttribIPointer");
    LoadGLFunction(gl.GenTransformFeedbacks, "glGenTransformFeedbacks");
    LoadGLFunction(gl.DeleteTransformFeedbacks, "glDeleteTransformFeedbacks");
    LoadGLFunction(gl.BindTransformFeedback, "glBindTransformFeedback");
    LoadGLFunction(gl.BeginTransformFeedback, "glBeginTransformFeedback");
    LoadGLFunction(gl.EndTransformFeedback, "glEndTransformFeedback");
    LoadGLFunction(gl.TransformFeedbackVaryings, "glTransformFeedbackVaryings");
    LoadGLFunction(gl.GetUniformBlockIndex, "glGetUniformBlockIndex");
    LoadGLFunction(gl.Flush, "glFlush");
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

int DrainPendingErrorsGLES(const char* operation)
{
    if (!GLES().GetError)
        return 0;
    // A context keeps one flag per error kind, so a handful of reads empties it; the bound keeps a
    // lost context, which may answer an error for ever, from holding the caller.
    constexpr int kMaxErrorKinds = 8;
    int count = 0;
    for (GLenum error = GLES().GetError(); error != GL_NO_ERROR && count < kMaxErrorKinds; error = GLES().GetError())
    {
        ConsolePrintf("OpenGLES error 0x%04X pending before %s\n", static_cast<unsigned>(error), operation);
        ++count;
    }
    return count;
}
