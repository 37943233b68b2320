#pragma once

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <map>
#include <string>

class Shader;

// The global manager that finds shaders by name: the build's table of named shaders, then every
// loaded shader, then the same under the former names of renamed built-in shaders.
class ScriptMapper : public GlobalGameManager
{
public:
    using Base = GlobalGameManager;
    static constexpr int32_t kClassID = 94;
    static constexpr int32_t kBaseClassID = 6;
    static constexpr const char* kClassName = "ScriptMapper";
    static constexpr bool kIsAbstract = false;

    ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    void AddShader(const std::string& name, Shader* shader);
    // Null when no shader of the name, or of a former name of it, is found.
    Shader* FindShader(const std::string& name) const;

private:
    std::map<std::string, PPtr<Shader>> m_Shaders;
};

template <class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Shaders, "m_Shaders");
}

// The script mapper of the loaded main data; null before it is loaded.
ScriptMapper* GetScriptMapper();
// Through the script mapper when there is one, else among the loaded shaders (former names too);
// then among the built-in shaders by the names their texts give them.
Shader* FindShaderByName(const std::string& name);
