#include "Tests/Sample/ScriptedFrameEngine.h"

#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Shaders/Assets/BuiltinShaders.h"
#include "Runtime/Shaders/Assets/ShaderRuntime.h"
#include "Tests/Sample/SampleApplicationData.h"
#include "Tests/Support/TemporaryDirectory.h"
#include "Tests/Support/HeadlessGLES.h"

#include <cstdlib>

GfxDeviceGLES20* StartScriptedFrameEngine()
{
    if (!ClassRegistry::IsRegistered(116))
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
    }
    StartSampleScriptRuntime();
    if (GetMessageHandlerTable() == nullptr)
    {
        CreateMessageTables();
        BuildMessageTables();
    }
    GameObject::InitializeClass();
    auto* manager = static_cast<MonoManager*>(
        ClassRegistry::CreateObject(MonoManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    manager->GetAssemblyNames() = {"KestoEngine.dll", kSampleScriptAssembly};
    manager->Awaken(AwakeMode::ManagerFromCode);

    GfxDeviceGLES20* device = CreatePlainDeviceGLES20();
    if (device == nullptr)
        ExitRemovingTemporaryDirectories(3);
    InitializeShaderPropertyMachinery();
    CreateBuiltinErrorShader();
    return device;
}
