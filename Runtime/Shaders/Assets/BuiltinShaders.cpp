#include "Runtime/Shaders/Assets/BuiltinShaders.h"

#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsHelper.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Assets/ApplyShaderPass.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Assets/Tinctura/TincturaParser.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/Assets/ShaderRuntime.h"

#include <map>

namespace
{
constexpr const char* kErrorShaderFile = "Internal-ErrorShader.shader";
constexpr const char* kClearShaderFile = "Internal-Clear.shader";
// Hidden, never saved, not editable: the engine's own objects.
constexpr int32_t kHideAndDontSave = 13;

struct BuiltinShaderState
{
    BuiltinShaderLookup lookup = nullptr;
    Shader* errorShader = nullptr;
    Shader* clearShader = nullptr;
    bool clearLookedUp = false;
};

BuiltinShaderState& Builtins()
{
    static BuiltinShaderState state;
    return state;
}

Shader* Fetch(const char* fileName)
{
    Shader* shader = Builtins().lookup != nullptr ? Builtins().lookup(fileName) : nullptr;
    if (shader == nullptr)
        return nullptr;
    shader->SetHideFlags(kHideAndDontSave);
    if (shader->GetSubShaderCount() == 0)
        shader->Awaken(AwakeMode::LoadedOnDemand);
    return shader;
}

int ClearShaderPassCount()
{
    Shader* shader = GetBuiltinClearShader();
    if (shader == nullptr)
        return 0;
    if (GfxDevice* device = GetCurrentGfxDevice())
        shader->PrepareForDevice(*device);
    return shader->GetPassCount();
}

void ApplyClearShaderPass(int pass)
{
    Shader* shader = GetBuiltinClearShader();
    SubShader* subShader = shader != nullptr ? shader->GetActiveSubShader() : nullptr;
    if (subShader == nullptr || pass < 0 || pass >= subShader->GetPassCount())
        return;
    ApplyShaderPass(subShader->GetPass(pass), nullptr, 0, *shader);
}
} // namespace

const ShaderDefinition* FindBuiltinShaderDefinition(const std::string& fileName)
{
    // Parsed once per name; the texts are the engine's own and always parse.
    static std::map<std::string, ShaderDefinition>* parsed = new std::map<std::string, ShaderDefinition>();
    if (const auto found = parsed->find(fileName); found != parsed->end())
        return &found->second;
    const std::string* text = FindBuiltinShaderText(fileName);
    if (text == nullptr)
        return nullptr;
    ShaderDefinition definition;
    Tinctura::ParseError error;
    if (!Tinctura::ParseShaderText(*text, definition, error))
        return nullptr;
    return &parsed->emplace(fileName, std::move(definition)).first->second;
}

Shader* FindBuiltinShader(const char* fileName)
{
    return Fetch(fileName);
}

Shader* FindBuiltinShaderNamed(const std::string& shaderName)
{
    if (Builtins().lookup == nullptr)
        return nullptr;
    // The texts are fixed, so the names are read once; misses (names of shaders no build has)
    // then cost a map lookup.
    static const std::map<std::string, const char*>* fileByName = [] {
        auto* names = new std::map<std::string, const char*>();
        for (const BuiltinShaderText& text : GetBuiltinShaderTexts())
            if (const ShaderDefinition* definition = FindBuiltinShaderDefinition(text.fileName))
                names->emplace(definition->name, text.fileName);
        return names;
    }();
    const auto found = fileByName->find(shaderName);
    return found != fileByName->end() ? Fetch(found->second) : nullptr;
}

bool IsBuiltinShaderLookupInstalled()
{
    return Builtins().lookup != nullptr;
}

void SetBuiltinShaderLookup(BuiltinShaderLookup lookup)
{
    Builtins().lookup = lookup;
    Builtins().clearLookedUp = false;
    Builtins().clearShader = nullptr;
}

void CreateBuiltinErrorShader()
{
    BuiltinShaderState& state = Builtins();
    if (state.errorShader != nullptr)
        return;
    state.errorShader = Fetch(kErrorShaderFile);
    if (state.errorShader == nullptr)
    {
        Shader* shader = NewEngineObject<Shader>(AwakeMode::CreatedFromCode, kMemShader);
        if (shader == nullptr)
            return;
        shader->SetName(kErrorShaderFile);
        shader->SetHideFlags(kHideAndDontSave);
        shader->SetDefinition(*FindBuiltinShaderDefinition(kErrorShaderFile));
        state.errorShader = shader;
    }
}

bool HasBuiltinErrorShader()
{
    return Builtins().errorShader != nullptr;
}

Shader* GetBuiltinErrorShader()
{
    return Builtins().errorShader;
}

Shader* GetBuiltinClearShader()
{
    BuiltinShaderState& state = Builtins();
    if (!state.clearLookedUp)
    {
        state.clearLookedUp = true;
        state.clearShader = Fetch(kClearShaderFile);
    }
    return state.clearShader;
}

void ForgetBuiltinShader(Shader* shader)
{
    BuiltinShaderState& state = Builtins();
    if (state.errorShader == shader)
        state.errorShader = nullptr;
    if (state.clearShader == shader)
    {
        state.clearShader = nullptr;
        state.clearLookedUp = false;
    }
}

void ReleaseAllShaderDeviceObjects()
{
    for (Shader* shader : Shader::GetLiveShaders())
        shader->ReleaseDeviceObjects();
}

void ReleaseShadersSharedState()
{
    ReleaseAllShaderDeviceObjects();
    BuiltinShaderState& state = Builtins();
    state.errorShader = nullptr;
    state.clearShader = nullptr;
    state.clearLookedUp = false;
    ReleaseShaderPropertyMachinery();
}

void ReloadAllShaders()
{
    for (Shader* shader : Shader::GetLiveShaders())
        if (shader != Builtins().errorShader)
            shader->ReleaseDeviceObjects();
}

void InstallShaderSystemSeams()
{
    ClearShaderHooks clear;
    clear.activePassCount = &ClearShaderPassCount;
    clear.applyPass = &ApplyClearShaderPass;
    SetClearShaderHooks(clear);
    GfxResourceReloadHooks reload = GetGfxResourceReloadHooks();
    reload.reloadAllShaders = &ReloadAllShaders;
    SetGfxResourceReloadHooks(reload);
}
