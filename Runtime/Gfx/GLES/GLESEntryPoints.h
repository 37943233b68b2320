#pragma once

#include <GLES2/gl2.h>

#include <cstdint>

// The extension (2.0) or core (3.0) functions the devices look up by name at device creation.
// A null entry means the function is missing, and the capability that needs it stays off.
struct GLESEntryPoints
{
    using Proc = void (*)();

    // First group.
    void (*PushGroupMarker)(GLsizei length, const GLchar* marker) = nullptr;
    void (*PopGroupMarker)() = nullptr;
    void (*AlphaFuncQCOM)(GLenum func, GLclampf ref) = nullptr;
    void (*QueryCounter)(GLuint id, GLenum target) = nullptr;
    void (*GetQueryObjectui64v)(GLuint id, GLenum pname, uint64_t* params) = nullptr;
    Proc DebugMessageControl = nullptr;
    Proc DebugMessageCallback = nullptr;

    // Queries, program binaries, uniform blocks, buffer mapping.
    void (*GenQueries)(GLsizei n, GLuint* ids) = nullptr;
    void (*DeleteQueries)(GLsizei n, const GLuint* ids) = nullptr;
    void (*BeginQuery)(GLenum target, GLuint id) = nullptr;
    void (*EndQuery)(GLenum target) = nullptr;
    void (*GetQueryObjectuiv)(GLuint id, GLenum pname, GLuint* params) = nullptr;
    void (*GetProgramBinary)(GLuint program, GLsizei bufSize, GLsizei* length, GLenum* binaryFormat,
                             void* binary) = nullptr;
    void (*ProgramBinary)(GLuint program, GLenum binaryFormat, const void* binary, GLint length) = nullptr;
    Proc GetActiveUniformBlockiv = nullptr;
    Proc GetActiveUniformBlockName = nullptr;
    Proc UniformBlockBinding = nullptr;
    Proc GetActiveUniformsiv = nullptr;
    Proc BindBufferBase = nullptr;
    void* (*MapBufferRange)(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access) = nullptr;
    GLboolean (*UnmapBuffer)(GLenum target) = nullptr;
    void (*FlushMappedBufferRange)(GLenum target, GLintptr offset, GLsizeiptr length) = nullptr;
    void (*RenderbufferStorageMultisample)(GLenum target, GLsizei samples, GLenum internalformat, GLsizei width,
                                           GLsizei height) = nullptr;

    // Used only by the 2.0 device.
    void (*DiscardFramebuffer)(GLenum target, GLsizei numAttachments, const GLenum* attachments) = nullptr;
    void* (*MapBuffer)(GLenum target, GLenum access) = nullptr;
    void (*DrawBuffers)(GLsizei n, const GLenum* bufs) = nullptr;
    void (*ResolveMultisampleFramebuffer)() = nullptr;
    void (*FramebufferTexture2DMultisample)(GLenum target, GLenum attachment, GLenum textarget, GLuint texture,
                                            GLint level, GLsizei samples) = nullptr;
};

// The table of the current device's API; set when a device's capabilities are set up.
GLESEntryPoints& GetGLESEntryPoints();
GLESEntryPoints& GetGLESEntryPointsGLES20();
GLESEntryPoints& GetGLESEntryPointsGLES30();

void LoadGLESEntryPointsBase(GLESEntryPoints& table);
// The rest of the 2.0 table (extension names with fall-backs); makes it current.
void LoadGLESEntryPointsExtended();
// The 3.0 core functions; makes the 3.0 table current.
void LoadGLES3EntryPoints();

// The 3.0 core functions of buffer mapping and uniform blocks, into a table of the 2.0 device
// running on an OpenGL ES 3 context.
void LoadGLES3BufferEntryPoints(GLESEntryPoints& table);

// Picks the multisample extension of the 2.0 table from the extension string.
void ChooseMultisampleExtension(bool& outAppleMSAA, bool& outRenderToTexture, uint32_t& outMaxSamplesEnum);
