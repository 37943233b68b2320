#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

// The core OpenGL ES 2.0 functions the devices call, looked up by name once. The devices call
// GL only through the current table, so a test or benchmark can put a table of its own in
// place (to count calls, or to answer another extension string).
struct GLESDispatch
{
    void (*ActiveTexture)(GLenum texture) = nullptr;
    void (*BindFramebuffer)(GLenum target, GLuint framebuffer) = nullptr;
    void (*BindTexture)(GLenum target, GLuint texture) = nullptr;
    void (*BlendEquationSeparate)(GLenum modeRGB, GLenum modeAlpha) = nullptr;
    void (*BlendFuncSeparate)(GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha) = nullptr;
    GLenum (*CheckFramebufferStatus)(GLenum target) = nullptr;
    void (*Clear)(GLbitfield mask) = nullptr;
    void (*ClearColor)(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) = nullptr;
    void (*ClearDepthf)(GLfloat depth) = nullptr;
    void (*ClearStencil)(GLint stencil) = nullptr;
    void (*ColorMask)(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) = nullptr;
    void (*CullFace)(GLenum mode) = nullptr;
    void (*DeleteFramebuffers)(GLsizei n, const GLuint* framebuffers) = nullptr;
    void (*DeleteTextures)(GLsizei n, const GLuint* textures) = nullptr;
    void (*DepthFunc)(GLenum func) = nullptr;
    void (*DepthMask)(GLboolean flag) = nullptr;
    void (*Disable)(GLenum cap) = nullptr;
    void (*DisableVertexAttribArray)(GLuint index) = nullptr;
    void (*Enable)(GLenum cap) = nullptr;
    void (*Finish)() = nullptr;
    void (*FramebufferTexture2D)(GLenum target, GLenum attachment, GLenum textarget, GLuint texture,
                                 GLint level) = nullptr;
    void (*FrontFace)(GLenum mode) = nullptr;
    void (*GenFramebuffers)(GLsizei n, GLuint* framebuffers) = nullptr;
    void (*GenTextures)(GLsizei n, GLuint* textures) = nullptr;
    GLenum (*GetError)() = nullptr;
    void (*GetFloatv)(GLenum pname, GLfloat* data) = nullptr;
    void (*GetIntegerv)(GLenum pname, GLint* data) = nullptr;
    const GLubyte* (*GetString)(GLenum name) = nullptr;
    GLboolean (*IsEnabled)(GLenum cap) = nullptr;
    void (*PolygonOffset)(GLfloat factor, GLfloat units) = nullptr;
    void (*ReadPixels)(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                       void* pixels) = nullptr;
    void (*Scissor)(GLint x, GLint y, GLsizei width, GLsizei height) = nullptr;
    void (*StencilFunc)(GLenum func, GLint ref, GLuint mask) = nullptr;
    void (*StencilFuncSeparate)(GLenum face, GLenum func, GLint ref, GLuint mask) = nullptr;
    void (*StencilMask)(GLuint mask) = nullptr;
    void (*StencilOp)(GLenum fail, GLenum zfail, GLenum zpass) = nullptr;
    void (*StencilOpSeparate)(GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass) = nullptr;
    void (*TexImage2D)(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                       GLenum format, GLenum type, const void* pixels) = nullptr;
    void (*UseProgram)(GLuint program) = nullptr;
    void (*Viewport)(GLint x, GLint y, GLsizei width, GLsizei height) = nullptr;

    // Buffer objects and indexed draws.
    void (*BindBuffer)(GLenum target, GLuint buffer) = nullptr;
    void (*BufferData)(GLenum target, GLsizeiptr size, const void* data, GLenum usage) = nullptr;
    void (*BufferSubData)(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) = nullptr;
    void (*DeleteBuffers)(GLsizei n, const GLuint* buffers) = nullptr;
    void (*DrawElements)(GLenum mode, GLsizei count, GLenum type, const void* indices) = nullptr;
    void (*GenBuffers)(GLsizei n, GLuint* buffers) = nullptr;

    // Shaders, programs, uniforms and client-side vertex arrays.
    void (*AttachShader)(GLuint program, GLuint shader) = nullptr;
    void (*BindAttribLocation)(GLuint program, GLuint index, const GLchar* name) = nullptr;
    void (*CompileShader)(GLuint shader) = nullptr;
    GLuint (*CreateProgram)() = nullptr;
    GLuint (*CreateShader)(GLenum type) = nullptr;
    void (*DeleteProgram)(GLuint program) = nullptr;
    void (*DeleteShader)(GLuint shader) = nullptr;
    void (*DrawArrays)(GLenum mode, GLint first, GLsizei count) = nullptr;
    void (*EnableVertexAttribArray)(GLuint index) = nullptr;
    void (*GetActiveAttrib)(GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size, GLenum* type, GLchar* name) = nullptr;
    GLint (*GetAttribLocation)(GLuint program, const GLchar* name) = nullptr;
    void (*GetActiveUniform)(GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size, GLenum* type, GLchar* name) = nullptr;
    void (*GetProgramInfoLog)(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog) = nullptr;
    void (*GetProgramiv)(GLuint program, GLenum pname, GLint* params) = nullptr;
    void (*GetShaderInfoLog)(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog) = nullptr;
    void (*GetShaderiv)(GLuint shader, GLenum pname, GLint* params) = nullptr;
    GLint (*GetUniformLocation)(GLuint program, const GLchar* name) = nullptr;
    void (*LinkProgram)(GLuint program) = nullptr;
    void (*ShaderSource)(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length) = nullptr;
    void (*Uniform1fv)(GLint location, GLsizei count, const GLfloat* value) = nullptr;
    void (*Uniform1i)(GLint location, GLint v0) = nullptr;
    void (*Uniform1iv)(GLint location, GLsizei count, const GLint* value) = nullptr;
    void (*Uniform2fv)(GLint location, GLsizei count, const GLfloat* value) = nullptr;
    void (*Uniform2iv)(GLint location, GLsizei count, const GLint* value) = nullptr;
    void (*Uniform3fv)(GLint location, GLsizei count, const GLfloat* value) = nullptr;
    void (*Uniform3iv)(GLint location, GLsizei count, const GLint* value) = nullptr;
    void (*Uniform4fv)(GLint location, GLsizei count, const GLfloat* value) = nullptr;
    void (*Uniform4iv)(GLint location, GLsizei count, const GLint* value) = nullptr;
    void (*UniformMatrix3fv)(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) = nullptr;
    void (*UniformMatrix4fv)(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) = nullptr;
    void (*VertexAttribPointer)(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer) = nullptr;

    // Textures, renderbuffers and framebuffer attachments.
    void (*CompressedTexImage2D)(GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border, GLsizei imageSize, const void* data) = nullptr;
    void (*TexSubImage2D)(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels) = nullptr;
    void (*TexParameteri)(GLenum target, GLenum pname, GLint param) = nullptr;
    void (*TexParameterf)(GLenum target, GLenum pname, GLfloat param) = nullptr;
    void (*PixelStorei)(GLenum pname, GLint param) = nullptr;
    void (*GenerateMipmap)(GLenum target) = nullptr;
    void (*CopyTexSubImage2D)(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height) = nullptr;
    void (*GenRenderbuffers)(GLsizei n, GLuint* renderbuffers) = nullptr;
    void (*DeleteRenderbuffers)(GLsizei n, const GLuint* renderbuffers) = nullptr;
    void (*BindRenderbuffer)(GLenum target, GLuint renderbuffer) = nullptr;
    void (*RenderbufferStorage)(GLenum target, GLenum internalformat, GLsizei width, GLsizei height) = nullptr;
    void (*FramebufferRenderbuffer)(GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer) = nullptr;
    void (*GetFramebufferAttachmentParameteriv)(GLenum target, GLenum attachment, GLenum pname, GLint* params) = nullptr;

    // OpenGL ES 3.0 core: blits, invalidation, draw and read buffers, 3D textures, compressed
    // rectangles and multisampled renderbuffers (the 3.0 device only).
    void (*BlitFramebuffer)(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter) = nullptr;
    void (*InvalidateFramebuffer)(GLenum target, GLsizei numAttachments, const GLenum* attachments) = nullptr;
    void (*DrawBuffers)(GLsizei n, const GLenum* bufs) = nullptr;
    void (*ReadBuffer)(GLenum src) = nullptr;
    void (*TexImage3D)(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLsizei depth, GLint border, GLenum format, GLenum type, const void* pixels) = nullptr;
    void (*CompressedTexSubImage2D)(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLsizei imageSize, const void* data) = nullptr;
    void (*RenderbufferStorageMultisample)(GLenum target, GLsizei samples, GLenum internalformat, GLsizei width, GLsizei height) = nullptr;

    // OpenGL ES 3.0 core: vertex arrays, integer attributes, transform feedback and uniform
    // block lookup (GPU skinning of the 3.0 device).
    void (*GenVertexArrays)(GLsizei n, GLuint* arrays) = nullptr;
    void (*DeleteVertexArrays)(GLsizei n, const GLuint* arrays) = nullptr;
    void (*BindVertexArray)(GLuint array) = nullptr;
    void (*VertexAttribIPointer)(GLuint index, GLint size, GLenum type, GLsizei stride, const void* pointer) = nullptr;
    void (*GenTransformFeedbacks)(GLsizei n, GLuint* ids) = nullptr;
    void (*DeleteTransformFeedbacks)(GLsizei n, const GLuint* ids) = nullptr;
    void (*BindTransformFeedback)(GLenum target, GLuint id) = nullptr;
    void (*BeginTransformFeedback)(GLenum primitiveMode) = nullptr;
    void (*EndTransformFeedback)() = nullptr;
    void (*TransformFeedbackVaryings)(GLuint program, GLsizei count, const GLchar* const* varyings, GLenum bufferMode) = nullptr;
    GLuint (*GetUniformBlockIndex)(GLuint program, const GLchar* uniformBlockName) = nullptr;
    void (*Flush)() = nullptr;
};

// The table the devices call through; the real one until another is installed.
const GLESDispatch& GLES();
// Installs a table (null: back to the real one). The table must outlive its use.
void SetGLESDispatch(const GLESDispatch* dispatch);
// The table of the driver's own functions, looked up on first use.
const GLESDispatch& GetRealGLESDispatch();
// Whether every entry of the table is present.
bool IsGLESDispatchComplete(const GLESDispatch& dispatch);

// The address of the named GL function in the running program, or null. The program's own
// symbols are opened once (guarded for concurrent first use); names they lack are asked of
// the host's EGL layer.
void* GetGLProcAddress(const char* name);
// Fills a table entry with the named GL function, or null.
template <typename Function>
void LoadGLFunction(Function& entry, const char* name)
{
    entry = reinterpret_cast<Function>(GetGLProcAddress(name));
}

// Reads glGetError and prints "OpenGLES error 0x%04X in %s:%i\n" when it is set; nothing else
// happens on an error. True when there was one.
bool CheckErrorGLES(const char* file, int line);

// Clears errors an earlier call left pending, printing each as "OpenGLES error 0x%04X pending
// before <operation>\n", so that a check after the next call reports that call alone. Answers how
// many there were.
int DrainPendingErrorsGLES(const char* operation);
