#pragma once
// Writing the device's built-in shader values by their slot (FindBuiltinVectorParam and
// FindBuiltinMatrixParam give the slots); a slot of -1 (a name the table lacks) writes nothing.

#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Gfx/GfxDevice.h"

#include <algorithm>

inline void SetBuiltinVector(GfxDevice& device, int slot, float x, float y, float z, float w)
{
    if (slot < 0)
        return;
    float* v = device.GetBuiltinParamValues().vectors[slot];
    v[0] = x;
    v[1] = y;
    v[2] = z;
    v[3] = w;
}

inline void SetBuiltinMatrix(GfxDevice& device, int slot, const Matrix4x4f& matrix)
{
    if (slot >= 0)
        std::copy(matrix.GetPtr(), matrix.GetPtr() + 16, device.GetBuiltinParamValues().matrices[slot]);
}
