#pragma once

#include "Runtime/Objects/PPtr.h"

class Material;
class Shader;

// An engine-internal material made on first use from a hidden built-in shader found by name and
// kept for the rest of the run; while the shader is missing nothing is made and the next call
// looks for it again.
class HiddenMaterial
{
public:
    explicit HiddenMaterial(const char* shaderName) : m_ShaderName(shaderName) {}

    // Null while the shader cannot be found.
    Material* Get();

private:
    const char* m_ShaderName;
    PPtr<Material> m_Material;
};
