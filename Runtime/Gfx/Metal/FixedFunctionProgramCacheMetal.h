#pragma once

#include "Runtime/Gfx/FixedFunctionState.h"

#include <cstddef>
#include <map>

class GpuProgramMetal;
class MTLDevice;

// The generated programs of a Metal device, one vertex program per vertex key and one fragment
// program per fragment key. A half that could not be made stays cached as null, so its source
// is never generated twice and its draws are skipped. Programs live until Clear.
class FixedFunctionProgramCacheMetal
{
public:
    struct Programs
    {
        GpuProgramMetal* vertex = nullptr;
        GpuProgramMetal* fragment = nullptr;
    };

    FixedFunctionProgramCacheMetal() = default;
    ~FixedFunctionProgramCacheMetal() { Clear(); }
    FixedFunctionProgramCacheMetal(const FixedFunctionProgramCacheMetal&) = delete;
    FixedFunctionProgramCacheMetal& operator=(const FixedFunctionProgramCacheMetal&) = delete;

    // The pair of the state, generating and compiling only the halves not cached yet (both in
    // one library when neither is).
    Programs Find(MTLDevice* device, const FixedFunctionState& state);
    void Clear();

    size_t VertexProgramCount() const { return m_VertexPrograms.size(); }
    size_t FragmentProgramCount() const { return m_FragmentPrograms.size(); }
    // Program halves generated so far (each compiled once).
    int GeneratedVertexPrograms() const { return m_GeneratedVertex; }
    int GeneratedFragmentPrograms() const { return m_GeneratedFragment; }

private:
    std::map<FixedFunctionState, GpuProgramMetal*, FixedFunctionVertexKeyLess> m_VertexPrograms;
    std::map<FixedFunctionState, GpuProgramMetal*, FixedFunctionFragmentKeyLess> m_FragmentPrograms;
    int m_GeneratedVertex = 0;
    int m_GeneratedFragment = 0;
};
