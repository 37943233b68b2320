#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"

#include <cstdio>
#include <string>
#include <type_traits>

namespace
{
CountingGLESDispatch* g_Active = nullptr;

template <typename T>
void AppendArgument(std::string& line, T value)
{
    if (line.back() != '(')
        line += ", ";
    char text[32];
    if constexpr (std::is_floating_point_v<T>)
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    else if constexpr (std::is_pointer_v<T>)
        std::snprintf(text, sizeof(text), "%s", value ? "ptr" : "null");
    else
        std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(value));
    line += text;
}

template <auto Member>
struct Wrapper;

// One wrapper per table entry: logs the call with its arguments, then forwards it.
template <typename R, typename... A, R (*GLESDispatch::*Member)(A...)>
struct Wrapper<Member>
{
    static inline const char* name = "";

    static R Call(A... arguments)
    {
        CountingGLESDispatch* counter = CountingGLESDispatch::Active();
        if (counter->Logging())
        {
            std::string line = std::string(name) + "(";
            (AppendArgument(line, arguments), ...);
            counter->Record(line + ")");
        }
        else
            counter->Record(std::string());
        const GLESDispatch* inner = counter->Inner();
        if (inner == nullptr || inner->*Member == nullptr)
        {
            if constexpr (!std::is_void_v<R>)
                return R{};
            else
                return;
        }
        return (inner->*Member)(arguments...);
    }
};

template <auto Member>
void Wrap(GLESDispatch& table, const char* name)
{
    Wrapper<Member>::name = name;
    table.*Member = &Wrapper<Member>::Call;
}

const GLubyte* CountedGetString(GLenum name)
{
    CountingGLESDispatch* counter = CountingGLESDispatch::Active();
    const GLubyte* answer = Wrapper<&GLESDispatch::GetString>::Call(name);
    const char* override = name == GL_EXTENSIONS ? counter->ExtensionsOverride()
                           : name == GL_RENDERER ? counter->RendererOverride()
                                                 : nullptr;
    return override ? reinterpret_cast<const GLubyte*>(override) : answer;
}

// Calls that take a list of attachments log the list ("glDrawBuffers(2, [36064, 36065])").
std::string AttachmentList(GLsizei count, const GLenum* attachments)
{
    std::string text = "[";
    for (GLsizei i = 0; attachments != nullptr && i < count; ++i)
        text += (i > 0 ? ", " : "") + std::to_string(attachments[i]);
    return text + "]";
}

void CountedInvalidateFramebuffer(GLenum target, GLsizei count, const GLenum* attachments)
{
    CountingGLESDispatch* counter = CountingGLESDispatch::Active();
    counter->Record(counter->Logging() ? "glInvalidateFramebuffer(" + std::to_string(target) + ", " +
                                             std::to_string(count) + ", " + AttachmentList(count, attachments) + ")"
                                       : std::string());
    const GLESDispatch* inner = counter->Inner();
    if (inner != nullptr && inner->InvalidateFramebuffer != nullptr)
        inner->InvalidateFramebuffer(target, count, attachments);
}

void CountedDrawBuffers(GLsizei count, const GLenum* buffers)
{
    CountingGLESDispatch* counter = CountingGLESDispatch::Active();
    counter->Record(counter->Logging() ? "glDrawBuffers(" + std::to_string(count) + ", " +
                                             AttachmentList(count, buffers) + ")"
                                       : std::string());
    const GLESDispatch* inner = counter->Inner();
    if (inner != nullptr && inner->DrawBuffers != nullptr)
        inner->DrawBuffers(count, buffers);
}

// The captured outputs are logged by name ("glTransformFeedbackVaryings(3, 2, [out_pos, out_normal], 35980)").
void CountedTransformFeedbackVaryings(GLuint program, GLsizei count, const GLchar* const* varyings, GLenum mode)
{
    CountingGLESDispatch* counter = CountingGLESDispatch::Active();
    if (counter->Logging())
    {
        std::string names = "[";
        for (GLsizei i = 0; varyings != nullptr && i < count; ++i)
            names += std::string(i > 0 ? ", " : "") + varyings[i];
        counter->Record("glTransformFeedbackVaryings(" + std::to_string(program) + ", " + std::to_string(count) + ", " +
                        names + "], " + std::to_string(mode) + ")");
    }
    else
        counter->Record(std::string());
    const GLESDispatch* inner = counter->Inner();
    if (inner != nullptr && inner->TransformFeedbackVaryings != nullptr)
        inner->TransformFeedbackVaryings(program, count, varyings, mode);
}
} // namespace

CountingGLESDispatch::CountingGLESDispatch(const GLESDispatch* inner)
    : m_Inner(inner), m_Previous(&GLES()), m_PreviousActive(g_Active)
{
    GLESDispatch& t = m_Table;
    Wrap<&GLESDispatch::ActiveTexture>(t, "glActiveTexture");
    Wrap<&GLESDispatch::BindFramebuffer>(t, "glBindFramebuffer");
    Wrap<&GLESDispatch::BindTexture>(t, "glBindTexture");
    Wrap<&GLESDispatch::BlendEquationSeparate>(t, "glBlendEquationSeparate");
    Wrap<&GLESDispatch::BlendFuncSeparate>(t, "glBlendFuncSeparate");
    Wrap<&GLESDispatch::CheckFramebufferStatus>(t, "glCheckFramebufferStatus");
    Wrap<&GLESDispatch::Clear>(t, "glClear");
    Wrap<&GLESDispatch::ClearColor>(t, "glClearColor");
    Wrap<&GLESDispatch::ClearDepthf>(t, "glClearDepthf");
    Wrap<&GLESDispatch::ClearStencil>(t, "glClearStencil");
    Wrap<&GLESDispatch::ColorMask>(t, "glColorMask");
    Wrap<&GLESDispatch::CullFace>(t, "glCullFace");
    Wrap<&GLESDispatch::DeleteFramebuffers>(t, "glDeleteFramebuffers");
    Wrap<&GLESDispatch::DeleteTextures>(t, "glDeleteTextures");
    Wrap<&GLESDispatch::DepthFunc>(t, "glDepthFunc");
    Wrap<&GLESDispatch::DepthMask>(t, "glDepthMask");
    Wrap<&GLESDispatch::Disable>(t, "glDisable");
    Wrap<&GLESDispatch::DisableVertexAttribArray>(t, "glDisableVertexAttribArray");
    Wrap<&GLESDispatch::Enable>(t, "glEnable");
    Wrap<&GLESDispatch::Finish>(t, "glFinish");
    Wrap<&GLESDispatch::FramebufferTexture2D>(t, "glFramebufferTexture2D");
    Wrap<&GLESDispatch::FrontFace>(t, "glFrontFace");
    Wrap<&GLESDispatch::GenFramebuffers>(t, "glGenFramebuffers");
    Wrap<&GLESDispatch::GenTextures>(t, "glGenTextures");
    Wrap<&GLESDispatch::GetError>(t, "glGetError");
    Wrap<&GLESDispatch::GetFloatv>(t, "glGetFloatv");
    Wrap<&GLESDispatch::GetIntegerv>(t, "glGetIntegerv");
    Wrap<&GLESDispatch::GetString>(t, "glGetString");
    Wrap<&GLESDispatch::IsEnabled>(t, "glIsEnabled");
    Wrap<&GLESDispatch::PolygonOffset>(t, "glPolygonOffset");
    Wrap<&GLESDispatch::ReadPixels>(t, "glReadPixels");
    Wrap<&GLESDispatch::Scissor>(t, "glScissor");
    Wrap<&GLESDispatch::StencilFunc>(t, "glStencilFunc");
    Wrap<&GLESDispatch::StencilFuncSeparate>(t, "glStencilFuncSeparate");
    Wrap<&GLESDispatch::StencilMask>(t, "glStencilMask");
    Wrap<&GLESDispatch::StencilOp>(t, "glStencilOp");
    Wrap<&GLESDispatch::StencilOpSeparate>(t, "glStencilOpSeparate");
    Wrap<&GLESDispatch::TexImage2D>(t, "glTexImage2D");
    Wrap<&GLESDispatch::UseProgram>(t, "glUseProgram");
    Wrap<&GLESDispatch::Viewport>(t, "glViewport");
    Wrap<&GLESDispatch::BindBuffer>(t, "glBindBuffer");
    Wrap<&GLESDispatch::BufferData>(t, "glBufferData");
    Wrap<&GLESDispatch::BufferSubData>(t, "glBufferSubData");
    Wrap<&GLESDispatch::DeleteBuffers>(t, "glDeleteBuffers");
    Wrap<&GLESDispatch::DrawElements>(t, "glDrawElements");
    Wrap<&GLESDispatch::GenBuffers>(t, "glGenBuffers");
    Wrap<&GLESDispatch::AttachShader>(t, "glAttachShader");
    Wrap<&GLESDispatch::BindAttribLocation>(t, "glBindAttribLocation");
    Wrap<&GLESDispatch::CompileShader>(t, "glCompileShader");
    Wrap<&GLESDispatch::CreateProgram>(t, "glCreateProgram");
    Wrap<&GLESDispatch::CreateShader>(t, "glCreateShader");
    Wrap<&GLESDispatch::DeleteProgram>(t, "glDeleteProgram");
    Wrap<&GLESDispatch::DeleteShader>(t, "glDeleteShader");
    Wrap<&GLESDispatch::DrawArrays>(t, "glDrawArrays");
    Wrap<&GLESDispatch::EnableVertexAttribArray>(t, "glEnableVertexAttribArray");
    Wrap<&GLESDispatch::GetActiveAttrib>(t, "glGetActiveAttrib");
    Wrap<&GLESDispatch::GetAttribLocation>(t, "glGetAttribLocation");
    Wrap<&GLESDispatch::GetActiveUniform>(t, "glGetActiveUniform");
    Wrap<&GLESDispatch::GetProgramInfoLog>(t, "glGetProgramInfoLog");
    Wrap<&GLESDispatch::GetProgramiv>(t, "glGetProgramiv");
    Wrap<&GLESDispatch::GetShaderInfoLog>(t, "glGetShaderInfoLog");
    Wrap<&GLESDispatch::GetShaderiv>(t, "glGetShaderiv");
    Wrap<&GLESDispatch::GetUniformLocation>(t, "glGetUniformLocation");
    Wrap<&GLESDispatch::LinkProgram>(t, "glLinkProgram");
    Wrap<&GLESDispatch::ShaderSource>(t, "glShaderSource");
    Wrap<&GLESDispatch::Uniform1fv>(t, "glUniform1fv");
    Wrap<&GLESDispatch::Uniform1i>(t, "glUniform1i");
    Wrap<&GLESDispatch::Uniform1iv>(t, "glUniform1iv");
    Wrap<&GLESDispatch::Uniform2fv>(t, "glUniform2fv");
    Wrap<&GLESDispatch::Uniform2iv>(t, "glUniform2iv");
    Wrap<&GLESDispatch::Uniform3fv>(t, "glUniform3fv");
    Wrap<&GLESDispatch::Uniform3iv>(t, "glUniform3iv");
    Wrap<&GLESDispatch::Uniform4fv>(t, "glUniform4fv");
    Wrap<&GLESDispatch::Uniform4iv>(t, "glUniform4iv");
    Wrap<&GLESDispatch::UniformMatrix3fv>(t, "glUniformMatrix3fv");
    Wrap<&GLESDispatch::UniformMatrix4fv>(t, "glUniformMatrix4fv");
    Wrap<&GLESDispatch::VertexAttribPointer>(t, "glVertexAttribPointer");
    Wrap<&GLESDispatch::CompressedTexImage2D>(t, "glCompressedTexImage2D");
    Wrap<&GLESDispatch::TexSubImage2D>(t, "glTexSubImage2D");
    Wrap<&GLESDispatch::TexParameteri>(t, "glTexParameteri");
    Wrap<&GLESDispatch::TexParameterf>(t, "glTexParameterf");
    Wrap<&GLESDispatch::PixelStorei>(t, "glPixelStorei");
    Wrap<&GLESDispatch::GenerateMipmap>(t, "glGenerateMipmap");
    Wrap<&GLESDispatch::CopyTexSubImage2D>(t, "glCopyTexSubImage2D");
    Wrap<&GLESDispatch::GenRenderbuffers>(t, "glGenRenderbuffers");
    Wrap<&GLESDispatch::DeleteRenderbuffers>(t, "glDeleteRenderbuffers");
    Wrap<&GLESDispatch::BindRenderbuffer>(t, "glBindRenderbuffer");
    Wrap<&GLESDispatch::RenderbufferStorage>(t, "glRenderbufferStorage");
    Wrap<&GLESDispatch::FramebufferRenderbuffer>(t, "glFramebufferRenderbuffer");
    Wrap<&GLESDispatch::GetFramebufferAttachmentParameteriv>(t, "glGetFramebufferAttachmentParameteriv");
    Wrap<&GLESDispatch::BlitFramebuffer>(t, "glBlitFramebuffer");
    Wrap<&GLESDispatch::ReadBuffer>(t, "glReadBuffer");
    Wrap<&GLESDispatch::TexImage3D>(t, "glTexImage3D");
    Wrap<&GLESDispatch::CompressedTexSubImage2D>(t, "glCompressedTexSubImage2D");
    Wrap<&GLESDispatch::RenderbufferStorageMultisample>(t, "glRenderbufferStorageMultisample");
    Wrap<&GLESDispatch::GenVertexArrays>(t, "glGenVertexArrays");
    Wrap<&GLESDispatch::DeleteVertexArrays>(t, "glDeleteVertexArrays");
    Wrap<&GLESDispatch::BindVertexArray>(t, "glBindVertexArray");
    Wrap<&GLESDispatch::VertexAttribIPointer>(t, "glVertexAttribIPointer");
    Wrap<&GLESDispatch::GenTransformFeedbacks>(t, "glGenTransformFeedbacks");
    Wrap<&GLESDispatch::DeleteTransformFeedbacks>(t, "glDeleteTransformFeedbacks");
    Wrap<&GLESDispatch::BindTransformFeedback>(t, "glBindTransformFeedback");
    Wrap<&GLESDispatch::BeginTransformFeedback>(t, "glBeginTransformFeedback");
    Wrap<&GLESDispatch::EndTransformFeedback>(t, "glEndTransformFeedback");
    Wrap<&GLESDispatch::GetUniformBlockIndex>(t, "glGetUniformBlockIndex");
    Wrap<&GLESDispatch::Flush>(t, "glFlush");
    t.TransformFeedbackVaryings = &CountedTransformFeedbackVaryings;
    t.InvalidateFramebuffer = &CountedInvalidateFramebuffer;
    t.DrawBuffers = &CountedDrawBuffers;
    t.GetString = &CountedGetString;
    g_Active = this;
    SetGLESDispatch(&m_Table);
}

CountingGLESDispatch::~CountingGLESDispatch()
{
    g_Active = m_PreviousActive;
    SetGLESDispatch(m_Previous == &GetRealGLESDispatch() ? nullptr : m_Previous);
}

CountingGLESDispatch* CountingGLESDispatch::Active()
{
    return g_Active;
}

void CountingGLESDispatch::Record(std::string&& call)
{
    ++m_CallCount;
    if (m_Logging)
        m_Calls.push_back(std::move(call));
}

int CountingGLESDispatch::CountOf(const std::string& prefix) const
{
    int count = 0;
    for (const std::string& call : m_Calls)
        count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

void CountingGLESDispatch::Reset()
{
    m_Calls.clear();
    m_CallCount = 0;
}

void CountingGLESDispatch::SetExtensions(const char* extensions)
{
    m_HasExtensions = extensions != nullptr;
    m_Extensions = extensions ? extensions : "";
}

void CountingGLESDispatch::SetRenderer(const char* renderer)
{
    m_HasRenderer = renderer != nullptr;
    m_Renderer = renderer ? renderer : "";
}
