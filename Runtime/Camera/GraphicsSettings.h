#pragma once

#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"
#include "Runtime/Mono/ScriptRuntimeClasses.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <cstdint>
#include <vector>

// The project's graphics settings: the shaders every build includes. Its class also owns the
// lifetime of the camera registry, made when the class initialises and freed at its clean-up.
class GraphicsSettings : public GlobalGameManager
{
public:
    using Base = GlobalGameManager;
    static constexpr int32_t kClassID = 30;
    static constexpr int32_t kBaseClassID = 6;
    static constexpr const char* kClassName = "GraphicsSettings";
    static constexpr bool kIsAbstract = false;

    using ShaderList = std::vector<PPtr<Shader>, LabelledStlAllocator<PPtr<Shader>, kMemRenderer>>;

    GraphicsSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    ShaderList& GetAlwaysIncludedShaders() { return m_AlwaysIncludedShaders; }
    const ShaderList& GetAlwaysIncludedShaders() const { return m_AlwaysIncludedShaders; }

private:
    ShaderList m_AlwaysIncludedShaders;
};

template <class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
}

// Null while "mainData" has not been loaded.
GraphicsSettings* GetGraphicsSettingsIfExists();
