#include "Runtime/Shaders/Assets/ShaderRuntime.h"

#include "Runtime/Shaders/FastPropertyName.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace
{
struct ShaderSharedState
{
    bool propertyMachinery = false;
    std::vector<ShaderRuntime*> shaders;
    std::vector<MaterialCachedState*> materials;
};

ShaderSharedState& State()
{
    static ShaderSharedState* state = new ShaderSharedState();
    return *state;
}

template <class T>
void Forget(std::vector<T*>& list, T* item)
{
    const auto it = std::find(list.begin(), list.end(), item);
    assert(it != list.end());
    if (it != list.end())
        list.erase(it);
}
} // namespace

ShaderRuntime::ShaderRuntime()
{
    State().shaders.push_back(this);
}

ShaderRuntime::~ShaderRuntime()
{
    Forget(State().shaders, this);
}

MaterialCachedState::MaterialCachedState()
{
    State().materials.push_back(this);
}

MaterialCachedState::~MaterialCachedState()
{
    Forget(State().materials, this);
}

void InitializeShaderPropertyMachinery()
{
    FastPropertyName::FromString("_MainTex");
    InstallShaderSystemSeams();
    State().propertyMachinery = true;
}

bool IsShaderPropertyMachineryInitialized()
{
    return State().propertyMachinery;
}

void ReplaceFailedShadersWithErrorShader()
{
    ShaderSharedState& state = State();
    if (!HasBuiltinErrorShader())
        return;
    for (ShaderRuntime* shader : state.shaders)
    {
        if (shader->GetProgramsFailed() && !shader->IsUsingErrorShader())
            shader->SwapToErrorShader();
    }
}

void InvalidateAllMaterialCachedProperties()
{
    for (MaterialCachedState* material : State().materials)
        material->InvalidateCachedProperties();
}

void ReleaseShaderPropertyMachinery()
{
    State().propertyMachinery = false;
}

void ResetPropertyNameCache()
{
    CleanupPropertyNames();
}
