#pragma once
// Shaders of the player's default resources made from their texts and loaded while it lives, so
// that lookups by name find them: by default "Diffuse" and the terrain's two splat shaders.
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <string>
#include <vector>

class NamedShaders
{
public:
    explicit NamedShaders(std::vector<std::string> names = {"Diffuse",
                                                              "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass",
                                                              "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"})
    {
        for (const BuiltinShaderText& named : GetNamedShaderTexts())
            for (const std::string& name : names)
                if (name == named.fileName)
                {
                    Shader* shader = ConstructEngineObject<Shader>(kMemBaseObject, ObjectCreationMode::Default);
                    AssignNewInstanceID(shader);
                    shader->Reset();
                    shader->ParseText(named.text);
                    shader->Awaken(AwakeMode::CreatedFromCode);
                    m_Shaders.push_back(shader);
                }
    }
    ~NamedShaders()
    {
        for (Shader* shader : m_Shaders)
            DeleteObject(shader);
    }
    NamedShaders(const NamedShaders&) = delete;
    NamedShaders& operator=(const NamedShaders&) = delete;

    const std::vector<Shader*>& Get() const { return m_Shaders; }

private:
    std::vector<Shader*> m_Shaders;
};
