#pragma once
// "Diffuse" and the two terrain shaders as the player's default resources carry them, loaded
// while it lives so that shader lookups by name find them.
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <string>
#include <vector>

class TerrainShaders
{
public:
    explicit TerrainShaders(std::vector<std::string> names = {"Diffuse",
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
    ~TerrainShaders()
    {
        for (Shader* shader : m_Shaders)
            DeleteObject(shader);
    }
    TerrainShaders(const TerrainShaders&) = delete;
    TerrainShaders& operator=(const TerrainShaders&) = delete;

    const std::vector<Shader*>& Get() const { return m_Shaders; }

private:
    std::vector<Shader*> m_Shaders;
};
