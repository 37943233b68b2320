#pragma once

#include "Runtime/Objects/PPtr.h"

class Material;
class Shader;

// An engine-internal material made on first use from a hidden built-in shader and kept for the
// rest of the run; the shader is found by name among the named and loaded shaders, else as the
// built-in resource of its file. While the shader is missing nothing is made and the next call
// looks for it again.
class HiddenMaterial
{
public:
    HiddenMaterial(const char* shaderName, const char* shaderFile) : m_ShaderName(shaderName), m_ShaderFile(shaderFile)
    {
    }

    // Null while the shader cannot be found.
    Material* Get();

private:
    const char* m_ShaderName;
    const char* m_ShaderFile;
    PPtr<Material> m_Material;
};
