#pragma once

#include "Runtime/Shaders/Assets/BuiltinShaders.h"

#include <cstdint>

// The shader and material state the player drives: the property machinery set up at engine
// start, the built-in error shader made at the graphics start, the once-per-frame swap of
// shaders whose programs failed, and the release of all of it at clean-up. Main thread only.

// What a shader draws with: its own compiled programs or, once they failed, the error
// shader's. A shader asset owns one and registers it while it lives.
class ShaderRuntime
{
public:
    ShaderRuntime();
    ~ShaderRuntime();
    ShaderRuntime(const ShaderRuntime&) = delete;
    ShaderRuntime& operator=(const ShaderRuntime&) = delete;

    // Set when compiling or linking the shader's programs failed; the swap happens at the end of
    // the frame, not while the frame is being drawn with the shader.
    void SetProgramsFailed(bool failed) { m_ProgramsFailed = failed; }
    bool GetProgramsFailed() const { return m_ProgramsFailed; }
    bool IsUsingErrorShader() const { return m_UsingErrorShader; }
    void SwapToErrorShader() { m_UsingErrorShader = true; }
    // A shader given a new text starts over with its own programs.
    void Reset()
    {
        m_ProgramsFailed = false;
        m_UsingErrorShader = false;
    }

private:
    bool m_ProgramsFailed = false;
    bool m_UsingErrorShader = false;
};

// A material's cached property state (the resolved property sheet of its shader).
class MaterialCachedState
{
public:
    MaterialCachedState();
    ~MaterialCachedState();
    MaterialCachedState(const MaterialCachedState&) = delete;
    MaterialCachedState& operator=(const MaterialCachedState&) = delete;

    bool IsBuilt() const { return m_Built; }
    void MarkBuilt() { m_Built = true; }
    // Releases the cached state; it is rebuilt on next use.
    void InvalidateCachedProperties() { m_Built = false; }

private:
    bool m_Built = false;
};

// Sets up the property names and installs the shader system's seams in the device layer.
void InitializeShaderPropertyMachinery();
bool IsShaderPropertyMachineryInitialized();
// Swaps every registered shader whose programs failed (and that still uses its own) for the
// error shader; nothing without an error shader.
void ReplaceFailedShadersWithErrorShader();
// Releases every material's cached state, to be rebuilt.
void InvalidateAllMaterialCachedProperties();
// Clean-up: the property machinery goes (the built-in shaders: BuiltinShaders.h).
void ReleaseShaderPropertyMachinery();
// Clean-up: the interned property names go; the next lookup starts afresh.
void ResetPropertyNameCache();
