#pragma once

#include "Runtime/Gfx/GLES/GLESDispatch.h"

#include <string>
#include <vector>

// A GL dispatch table that logs every call ("glEnable(2929)") and forwards it to an inner
// table, or drops it when there is none (calls then answer 0). It can answer its own extension
// and renderer strings. One is installed at a time, for its lifetime.
class CountingGLESDispatch
{
public:
    explicit CountingGLESDispatch(const GLESDispatch* inner);
    ~CountingGLESDispatch();
    CountingGLESDispatch(const CountingGLESDispatch&) = delete;
    CountingGLESDispatch& operator=(const CountingGLESDispatch&) = delete;

    int CallCount() const { return m_CallCount; }
    const std::vector<std::string>& Calls() const { return m_Calls; }
    // Calls whose log line starts with the prefix ("glEnable(").
    int CountOf(const std::string& prefix) const;
    void Reset();
    // Keep counting but stop logging (for benchmarks).
    void SetLogging(bool logging) { m_Logging = logging; }
    // Null: the inner table's answer.
    void SetExtensions(const char* extensions);
    void SetRenderer(const char* renderer);

    // Used by the wrappers.
    static CountingGLESDispatch* Active();
    void Record(std::string&& call);
    bool Logging() const { return m_Logging; }
    const GLESDispatch* Inner() const { return m_Inner; }
    const char* ExtensionsOverride() const { return m_HasExtensions ? m_Extensions.c_str() : nullptr; }
    const char* RendererOverride() const { return m_HasRenderer ? m_Renderer.c_str() : nullptr; }

private:
    GLESDispatch m_Table;
    const GLESDispatch* m_Inner;
    const GLESDispatch* m_Previous;
    CountingGLESDispatch* m_PreviousActive;
    std::vector<std::string> m_Calls;
    int m_CallCount = 0;
    bool m_Logging = true;
    bool m_HasExtensions = false, m_HasRenderer = false;
    std::string m_Extensions, m_Renderer;
};
