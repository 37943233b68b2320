#include "Runtime/Shaders/Assets/ShaderClasses.h"

#include "Runtime/Objects/ClassRegistration.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(ComputeShader)

void ComputeShader::RegisterClassCallbacks()
{
    ClassRegistration<ComputeShader>::RegisterClassCallbacks();
}

void CGProgram::RegisterClassCallbacks()
{
    ClassRegistration<CGProgram>::RegisterClassCallbacks();
}

void RegisterShaderClasses()
{
    AddClassCallbacksOfAll<Material, Shader, ComputeShader, ScriptMapper, CGProgram>();
}
