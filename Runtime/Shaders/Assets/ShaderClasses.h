#pragma once

#include "Runtime/Objects/ClassType.h"
#include "Runtime/Shaders/Assets/CGProgram.h"
#include "Runtime/Shaders/Assets/ComputeShader.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/Assets/Shader.h"

// The shader library's classes: materials, shaders, compute shaders, the script mapper and
// program sources. Registered after the script runtime's, whose text asset they build on.

template <>
struct ClassType<Material::kClassID>
{
    using type = Material;
};

template <>
struct ClassType<Shader::kClassID>
{
    using type = Shader;
};

template <>
struct ClassType<ComputeShader::kClassID>
{
    using type = ComputeShader;
};

template <>
struct ClassType<ScriptMapper::kClassID>
{
    using type = ScriptMapper;
};

template <>
struct ClassType<CGProgram::kClassID>
{
    using type = CGProgram;
};

void RegisterShaderClasses();
