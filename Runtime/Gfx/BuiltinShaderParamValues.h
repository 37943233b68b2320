#pragma once

#include "Runtime/Shaders/BuiltinShaderParamNames.h"

// The values of the built-in shader parameters, kept by the device and read by built-in
// index: vectors, matrices (column-major) and the scale vector.
struct BuiltinShaderParamValues
{
    float vectors[kBuiltinVectorParamCount][4];
    float matrices[kBuiltinMatrixParamCount][16];
    float scale[4];
};
