#pragma once

#include <cstdint>

class GpuProgramParamTable;

// The last value sent to each vector uniform location of one program: one vec4 of bits per
// location, all bits set at first so that the first value always reaches the driver.
struct UniformCacheGLES
{
    uint32_t (*entries)[4] = nullptr;
    int count = 0;

    // Covers the table's single-element vectors, its scale parameter and the two fog
    // locations (-1 for none).
    void Allocate(const GpuProgramParamTable& table, int fogParamsLocation, int fogColorLocation);
    void Free();
};

// Send one uniform of 1 to 4 components when it differs (bit for bit) from the cached value.
// As integers each component is truncated toward zero. A location outside the cache is sent
// without caching; -1 is ignored.
void SetUniformCached1(UniformCacheGLES& cache, bool asInteger, int location, const float* value);
void SetUniformCached2(UniformCacheGLES& cache, bool asInteger, int location, const float* value);
void SetUniformCached3(UniformCacheGLES& cache, bool asInteger, int location, const float* value);
void SetUniformCached4(UniformCacheGLES& cache, bool asInteger, int location, const float* value);
// One of the four by component count; any other count does nothing.
void SetUniformCachedN(UniformCacheGLES& cache, bool asInteger, int location, const float* value, int components);

// Float to GL integer by truncation toward zero; NaN gives 0, values beyond the range the
// nearest end.
int32_t TruncateUniformToInt(float value);
