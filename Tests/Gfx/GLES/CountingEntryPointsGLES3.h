#pragma once

#include "Runtime/Gfx/GLES/CountingGLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"

#include <cstdio>
#include <string>

// Puts recorders in front of the 3.0 buffer functions of the current entry-point table while
// it lives: each call is logged into the active CountingGLESDispatch ("glMapBufferRange(
// 34962, 0, 1024, 58)") and forwarded, except mappings while refuseMappings is set, which
// answer null.
class CountingEntryPointsGLES3
{
public:
    CountingEntryPointsGLES3() : m_Saved(GetGLESEntryPoints())
    {
        s_Real = m_Saved;
        GLESEntryPoints& entries = GetGLESEntryPoints();
        entries.MapBufferRange = &MapBufferRange;
        entries.UnmapBuffer = &UnmapBuffer;
        entries.FlushMappedBufferRange = &FlushMappedBufferRange;
        entries.BindBufferBase = reinterpret_cast<GLESEntryPoints::Proc>(&BindBufferBase);
        refuseMappings = false;
    }
    ~CountingEntryPointsGLES3() { GetGLESEntryPoints() = m_Saved; }
    CountingEntryPointsGLES3(const CountingEntryPointsGLES3&) = delete;
    CountingEntryPointsGLES3& operator=(const CountingEntryPointsGLES3&) = delete;

    static inline bool refuseMappings = false;

private:
    static void Record(const char* format, long a, long b, long c, long d, int count)
    {
        CountingGLESDispatch* counter = CountingGLESDispatch::Active();
        if (counter == nullptr)
            return;
        char line[128];
        if (count == 4)
            std::snprintf(line, sizeof(line), format, a, b, c, d);
        else if (count == 3)
            std::snprintf(line, sizeof(line), format, a, b, c);
        else
            std::snprintf(line, sizeof(line), format, a);
        counter->Record(line);
    }
    static void* MapBufferRange(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access)
    {
        Record("glMapBufferRange(%ld, %ld, %ld, %ld)", target, offset, length, access, 4);
        if (refuseMappings || s_Real.MapBufferRange == nullptr)
            return nullptr;
        return s_Real.MapBufferRange(target, offset, length, access);
    }
    static GLboolean UnmapBuffer(GLenum target)
    {
        Record("glUnmapBuffer(%ld)", target, 0, 0, 0, 1);
        return s_Real.UnmapBuffer != nullptr ? s_Real.UnmapBuffer(target) : GL_FALSE;
    }
    static void FlushMappedBufferRange(GLenum target, GLintptr offset, GLsizeiptr length)
    {
        Record("glFlushMappedBufferRange(%ld, %ld, %ld)", target, offset, length, 0, 3);
        if (s_Real.FlushMappedBufferRange != nullptr)
            s_Real.FlushMappedBufferRange(target, offset, length);
    }
    static void BindBufferBase(GLenum target, GLuint index, GLuint buffer)
    {
        Record("glBindBufferBase(%ld, %ld, %ld)", target, index, buffer, 0, 3);
        if (s_Real.BindBufferBase != nullptr)
            reinterpret_cast<void (*)(GLenum, GLuint, GLuint)>(s_Real.BindBufferBase)(target, index, buffer);
    }

    static inline GLESEntryPoints s_Real;
    GLESEntryPoints m_Saved;
};
