#include "Runtime/Gfx/GLES/UniformCacheGLES.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GpuProgramParamTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
template <int Components>
void SetUniformCached(UniformCacheGLES& cache, bool asInteger, int location, const float* value)
{
    if (location < 0)
        return;
    if (location < cache.count)
    {
        uint32_t* entry = cache.entries[location];
        if (std::memcmp(entry, value, Components * sizeof(float)) == 0)
            return;
        std::memcpy(entry, value, Components * sizeof(float));
    }
    const GLESDispatch& gl = GLES();
    if (asInteger)
    {
        GLint integers[4];
        for (int i = 0; i < Components; ++i)
            integers[i] = TruncateUniformToInt(value[i]);
        if constexpr (Components == 1)
            gl.Uniform1iv(location, 1, integers);
        else if constexpr (Components == 2)
            gl.Uniform2iv(location, 1, integers);
        else if constexpr (Components == 3)
            gl.Uniform3iv(location, 1, integers);
        else
            gl.Uniform4iv(location, 1, integers);
        return;
    }
    if constexpr (Components == 1)
        gl.Uniform1fv(location, 1, value);
    else if constexpr (Components == 2)
        gl.Uniform2fv(location, 1, value);
    else if constexpr (Components == 3)
        gl.Uniform3fv(location, 1, value);
    else
        gl.Uniform4fv(location, 1, value);
}
} // namespace

int32_t TruncateUniformToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

void UniformCacheGLES::Allocate(const GpuProgramParamTable& table, int fogParamsLocation, int fogColorLocation)
{
    Free();
    int largest = std::max(fogParamsLocation, fogColorLocation);
    for (const GpuProgramValueParam& param : table.GetValueParams())
    {
        if (param.rows == 1 && param.arraySize < 2)
            largest = std::max(largest, param.location);
    }
    largest = std::max(largest, table.GetBuiltinParams().entries[kBuiltinScaleParamIndex].gpuIndex);
    count = largest + 1;
    if (count <= 0)
    {
        count = 0;
        return;
    }
    const size_t bytes = static_cast<size_t>(count) * sizeof(entries[0]);
    entries = static_cast<uint32_t(*)[4]>(MemoryAllocate(bytes, 16, kMemShader, 0, "", __LINE__));
    if (entries == nullptr)
    {
        count = 0;
        return;
    }
    std::memset(entries, 0xFF, bytes);
}

void UniformCacheGLES::Free()
{
    if (entries != nullptr)
        MemoryFree(entries, kMemShader);
    entries = nullptr;
    count = 0;
}

void SetUniformCached1(UniformCacheGLES& cache, bool asInteger, int location, const float* value)
{
    SetUniformCached<1>(cache, asInteger, location, value);
}

void SetUniformCached2(UniformCacheGLES& cache, bool asInteger, int location, const float* value)
{
    SetUniformCached<2>(cache, asInteger, location, value);
}

void SetUniformCached3(UniformCacheGLES& cache, bool asInteger, int location, const float* value)
{
    SetUniformCached<3>(cache, asInteger, location, value);
}

void SetUniformCached4(UniformCacheGLES& cache, bool asInteger, int location, const float* value)
{
    SetUniformCached<4>(cache, asInteger, location, value);
}

void SetUniformCachedN(UniformCacheGLES& cache, bool asInteger, int location, const float* value, int components)
{
    switch (components)
    {
    case 1: SetUniformCached1(cache, asInteger, location, value); break;
    case 2: SetUniformCached2(cache, asInteger, location, value); break;
    case 3: SetUniformCached3(cache, asInteger, location, value); break;
    case 4: SetUniformCached4(cache, asInteger, location, value); break;
    default: break;
    }
}
