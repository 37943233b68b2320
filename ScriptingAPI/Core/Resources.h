#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

// Scripts' access to the assets the build put under a resources path, and the request an
// asynchronous load hands back.
namespace KestoEngine
{
struct Resources : lintra::Object
{
    LINTRA_OBJECT(Resources, lintra::Object)
    // The first asset under the path of that type (or derived), or null.
    static KestoEngine::Object* Load(lintra::String* path, lintra::Type* systemTypeInstance);
    // Any asset under the path.
    static KestoEngine::Object* Load(lintra::String* path);
    static KestoEngine::Object* GetBuiltinResource(lintra::Type* type, lintra::String* path);
    static AsyncOperation* UnloadUnusedAssets();
};

// The engine fills the path and type of the pending load; the asset is looked up when asked.
struct ResourceRequest : AsyncOperation
{
    LINTRA_OBJECT(ResourceRequest, AsyncOperation)
    lintra::String* m_Path;
    lintra::Type* m_Type;
    KestoEngine::Object* get_asset();
};

// Assemblies are never loaded from data at run time.
struct Security : lintra::Object
{
    LINTRA_OBJECT(Security, lintra::Object)
    static lintra::Object* LoadAndVerifyAssembly(lintra::ArrayOf<uint8_t>* assemblyData);
};

void LinkResourceClasses();
} // namespace KestoEngine
