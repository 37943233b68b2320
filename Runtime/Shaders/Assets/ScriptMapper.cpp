#include "Runtime/Shaders/Assets/ScriptMapper.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <utility>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(ScriptMapper)

namespace
{
// Built-in shaders that were renamed: the name scripts and data may still ask for, then the
// name the shader has now.
constexpr std::pair<const char*, const char*> kFormerShaderNames[] = {
    {"Diffuse Fast", "Diffuse"},
    {"Vertex Lit", "VertexLit"},
    {"Transparent/Vertex Lit", "Transparent/VertexLit"},
    {"Particles/Alpha Blended Premultiply", "Particles/Alpha Blended Premultiplied"},
};

Shader* FindLoadedShader(const std::string& name)
{
    for (Shader* shader : Shader::GetLiveShaders())
        if (shader->GetShaderName() == name || (shader->GetShaderName().empty() && shader->GetName() == name))
            return shader;
    return nullptr;
}

Shader* AsShader(const PPtr<Shader>& reference)
{
    Object* object = reference.IsNull() ? nullptr : DereferenceInstanceID(reference.GetInstanceID());
    return object != nullptr && object->GetClassID() == Shader::kClassID ? static_cast<Shader*>(object) : nullptr;
}

template <class Finder>
Shader* FindWithFormerNames(const std::string& name, Finder find)
{
    if (Shader* shader = find(name))
        return shader;
    for (const auto& [former, current] : kFormerShaderNames)
        if (name == former)
            if (Shader* shader = find(current))
                return shader;
    return nullptr;
}
} // namespace

void ScriptMapper::RegisterClassCallbacks()
{
    ClassRegistration<ScriptMapper>::RegisterClassCallbacks();
}

void ScriptMapper::AddShader(const std::string& name, Shader* shader)
{
    m_Shaders[name] = PPtr<Shader>(shader);
}

Shader* ScriptMapper::FindShader(const std::string& name) const
{
    return FindWithFormerNames(name, [this](const std::string& wanted) -> Shader* {
        const auto found = m_Shaders.find(wanted);
        if (found != m_Shaders.end())
            if (Shader* shader = AsShader(found->second))
                return shader;
        return FindLoadedShader(wanted);
    });
}

ScriptMapper* GetScriptMapper()
{
    Object* manager = GetGlobalManagerIfExists(kScriptMapperSlot);
    return manager != nullptr && manager->GetClassID() == ScriptMapper::kClassID ? static_cast<ScriptMapper*>(manager)
                                                                                 : nullptr;
}

Shader* FindShaderByName(const std::string& name)
{
    const ScriptMapper* mapper = GetScriptMapper();
    if (Shader* shader = mapper != nullptr ? mapper->FindShader(name) : FindWithFormerNames(name, FindLoadedShader))
        return shader;
    // The engine's own hidden shaders are in no build's mapper and are loaded on first use, so a
    // lookup by name reaches the built-in resources last.
    return FindBuiltinShaderNamed(name);
}
