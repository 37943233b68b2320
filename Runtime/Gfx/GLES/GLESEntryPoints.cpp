#include "Runtime/Gfx/GLES/GLESEntryPoints.h"

#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <string>

namespace
{
GLESEntryPoints g_EntryPointsGLES20;
GLESEntryPoints g_EntryPointsGLES30;
GLESEntryPoints* g_Current = &g_EntryPointsGLES20;


// The first of the given names that is found.
template <typename Function>
void LoadFirst(Function& entry, std::initializer_list<const char*> names)
{
    entry = nullptr;
    for (const char* name : names)
    {
        LoadGLFunction(entry, name);
        if (entry != nullptr)
            return;
    }
}

// The plain name, then with the vendor suffixes in their order of preference.
template <typename Function>
void LoadWithSuffixes(Function& entry, const char* name)
{
    entry = nullptr;
    for (const char* suffix : {"", "KHR", "OES", "EXT", "NV"})
    {
        LoadGLFunction(entry, (std::string(name) + suffix).c_str());
        if (entry != nullptr)
            return;
    }
}
} // namespace

GLESEntryPoints& GetGLESEntryPoints() { return *g_Current; }
GLESEntryPoints& GetGLESEntryPointsGLES20() { return g_EntryPointsGLES20; }
GLESEntryPoints& GetGLESEntryPointsGLES30() { return g_EntryPointsGLES30; }

void LoadGLESEntryPointsBase(GLESEntryPoints& table)
{
    LoadGLFunction(table.PushGroupMarker, "glPushGroupMarkerEXT");
    LoadGLFunction(table.PopGroupMarker, "glPopGroupMarkerEXT");
    LoadGLFunction(table.AlphaFuncQCOM, "glAlphaFuncQCOM");
    LoadFirst(table.QueryCounter, {"glQueryCounterEXT", "glQueryCounterNV"});
    LoadFirst(table.GetQueryObjectui64v, {"glGetQueryObjectui64vEXT", "glGetQueryObjectui64vNV"});
    LoadGLFunction(table.DebugMessageControl, "glDebugMessageControlKHR");
    LoadGLFunction(table.DebugMessageCallback, "glDebugMessageCallbackKHR");
    if (table.DebugMessageControl == nullptr && table.DebugMessageCallback == nullptr)
    {
        LoadGLFunction(table.DebugMessageControl, "glDebugMessageControl");
        LoadGLFunction(table.DebugMessageCallback, "glDebugMessageCallback");
    }
}

void LoadGLESEntryPointsExtended()
{
    GLESEntryPoints& table = g_EntryPointsGLES20;
    LoadGLESEntryPointsBase(table);
    LoadWithSuffixes(table.GenQueries, "glGenQueries");
    LoadWithSuffixes(table.DeleteQueries, "glDeleteQueries");
    LoadWithSuffixes(table.BeginQuery, "glBeginQuery");
    LoadWithSuffixes(table.EndQuery, "glEndQuery");
    LoadWithSuffixes(table.GetQueryObjectuiv, "glGetQueryObjectuiv");
    LoadWithSuffixes(table.MapBufferRange, "glMapBufferRange");
    LoadWithSuffixes(table.FlushMappedBufferRange, "glFlushMappedBufferRange");
    LoadWithSuffixes(table.UnmapBuffer, "glUnmapBuffer");
    LoadWithSuffixes(table.DiscardFramebuffer, "glDiscardFramebufferEXT");
    LoadWithSuffixes(table.MapBuffer, "glMapBufferOES");
    LoadWithSuffixes(table.DrawBuffers, "glDrawBuffersNV");
    LoadGLFunction(table.GetProgramBinary, "glGetProgramBinaryOES");
    LoadGLFunction(table.ProgramBinary, "glProgramBinaryOES");
    table.GetActiveUniformBlockiv = nullptr;
    table.GetActiveUniformBlockName = nullptr;
    table.UniformBlockBinding = nullptr;
    table.GetActiveUniformsiv = nullptr;
    table.BindBufferBase = nullptr;
    table.RenderbufferStorageMultisample = nullptr;
    table.ResolveMultisampleFramebuffer = nullptr;
    table.FramebufferTexture2DMultisample = nullptr;
    g_Current = &table;
}

void ChooseMultisampleExtension(bool& outAppleMSAA, bool& outRenderToTexture, uint32_t& outMaxSamplesEnum)
{
    GLESEntryPoints& table = g_EntryPointsGLES20;
    outAppleMSAA = false;
    outRenderToTexture = false;
    outMaxSamplesEnum = 0;
    if (HasGLExtension("GL_APPLE_framebuffer_multisample"))
    {
        LoadGLFunction(table.RenderbufferStorageMultisample, "glRenderbufferStorageMultisampleAPPLE");
        LoadGLFunction(table.ResolveMultisampleFramebuffer, "glResolveMultisampleFramebufferAPPLE");
        if (table.RenderbufferStorageMultisample != nullptr && table.ResolveMultisampleFramebuffer != nullptr)
        {
            outAppleMSAA = true;
            outMaxSamplesEnum = GL_MAX_SAMPLES_APPLE;
        }
        else
        {
            table.RenderbufferStorageMultisample = nullptr;
            table.ResolveMultisampleFramebuffer = nullptr;
        }
    }
    const bool img = HasGLExtension("GL_IMG_multisampled_render_to_texture");
    if (img || HasGLExtension("GL_EXT_multisampled_render_to_texture"))
    {
        decltype(table.RenderbufferStorageMultisample) storage = nullptr;
        LoadGLFunction(storage, img ? "glRenderbufferStorageMultisampleIMG" : "glRenderbufferStorageMultisampleEXT");
        LoadGLFunction(table.FramebufferTexture2DMultisample,
             img ? "glFramebufferTexture2DMultisampleIMG" : "glFramebufferTexture2DMultisampleEXT");
        if (storage != nullptr && table.FramebufferTexture2DMultisample != nullptr)
        {
            table.RenderbufferStorageMultisample = storage;
            outRenderToTexture = true;
            outMaxSamplesEnum = img ? GL_MAX_SAMPLES_IMG : GL_MAX_SAMPLES_EXT;
        }
        else
        {
            // The APPLE renderbuffer entry, if any, is not this pair's to clear.
            table.FramebufferTexture2DMultisample = nullptr;
        }
    }
}

void LoadGLES3EntryPoints()
{
    GLESEntryPoints& table = g_EntryPointsGLES30;
    LoadGLESEntryPointsBase(table);
    LoadGLFunction(table.GenQueries, "glGenQueries");
    LoadGLFunction(table.DeleteQueries, "glDeleteQueries");
    LoadGLFunction(table.BeginQuery, "glBeginQuery");
    LoadGLFunction(table.EndQuery, "glEndQuery");
    LoadGLFunction(table.GetQueryObjectuiv, "glGetQueryObjectuiv");
    LoadGLFunction(table.GetProgramBinary, "glGetProgramBinary");
    LoadGLFunction(table.ProgramBinary, "glProgramBinary");
    LoadGLFunction(table.GetActiveUniformBlockiv, "glGetActiveUniformBlockiv");
    LoadGLFunction(table.GetActiveUniformBlockName, "glGetActiveUniformBlockName");
    LoadGLFunction(table.UniformBlockBinding, "glUniformBlockBinding");
    LoadGLFunction(table.GetActiveUniformsiv, "glGetActiveUniformsiv");
    LoadGLFunction(table.BindBufferBase, "glBindBufferBase");
    LoadGLFunction(table.MapBufferRange, "glMapBufferRange");
    LoadGLFunction(table.UnmapBuffer, "glUnmapBuffer");
    LoadGLFunction(table.FlushMappedBufferRange, "glFlushMappedBufferRange");
    LoadGLFunction(table.RenderbufferStorageMultisample, "glRenderbufferStorageMultisample");
    g_Current = &table;
}

void LoadGLES3BufferEntryPoints(GLESEntryPoints& table)
{
    LoadGLFunction(table.GetActiveUniformBlockiv, "glGetActiveUniformBlockiv");
    LoadGLFunction(table.GetActiveUniformBlockName, "glGetActiveUniformBlockName");
    LoadGLFunction(table.UniformBlockBinding, "glUniformBlockBinding");
    LoadGLFunction(table.GetActiveUniformsiv, "glGetActiveUniformsiv");
    LoadGLFunction(table.BindBufferBase, "glBindBufferBase");
    LoadGLFunction(table.MapBufferRange, "glMapBufferRange");
    LoadGLFunction(table.UnmapBuffer, "glUnmapBuffer");
    LoadGLFunction(table.FlushMappedBufferRange, "glFlushMappedBufferRange");
}
