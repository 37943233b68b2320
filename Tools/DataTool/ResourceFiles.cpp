#include "Tools/DataTool/ResourceFiles.h"

#include "Kits/Lintra/LintraRuntime.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/BuiltinResourceFile.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

#include <cstdio>
#include <map>

bool WriteDefaultResources(const std::string& output)
{
    // A script manager over the engine's assembly while the file is written, so the built-in
    // script objects (the GUI skin) are written with their classes' fields.
    MonoManager scripts(kMemManager, ObjectCreationMode::Default);
    scripts.SetInstanceID(-2093);
    scripts.GetAssemblyNames() = {"KestoEngine.dll"};
    if (lintra::IsInitialized())
        scripts.Awaken(AwakeMode::ManagerFromCode);
    if (!WriteDefaultResourcesFile(output))
    {
        std::fprintf(stderr, "cannot write %s\n", output.c_str());
        return false;
    }
    std::printf("wrote %s\n", output.c_str());
    return true;
}

bool WriteResources(const std::string& output, const std::vector<std::string>& entries)
{
    struct Parsed
    {
        std::string path;
        std::string className;
        std::string dependency;
    };
    std::vector<Parsed> parsed;
    for (const std::string& entry : entries)
    {
        const size_t equals = entry.find('=');
        if (equals == std::string::npos || equals == 0)
        {
            std::fprintf(stderr, "malformed entry '%s' (expected path=ClassName)\n", entry.c_str());
            return false;
        }
        Parsed item{ToLowerASCII(entry.substr(0, equals)), entry.substr(equals + 1), std::string()};
        const size_t arrow = item.className.find('>');
        if (arrow != std::string::npos)
        {
            item.dependency = ToLowerASCII(item.className.substr(arrow + 1));
            item.className.resize(arrow);
        }
        parsed.push_back(item);
    }

    std::vector<Object*> made;
    auto* manager = static_cast<ResourceManager*>(
        ClassRegistry::CreateObject(ResourceManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    made.push_back(manager);
    SerializedFileWriter writer;
    writer.AddObject(1, *manager);
    std::map<std::string, Object*> byPath;
    bool ok = true;
    int32_t pathID = 2;
    for (const Parsed& item : parsed)
    {
        const int32_t classID = ClassRegistry::FindClassIDByCString(item.className.c_str());
        Object* asset = classID > 0 ? ClassRegistry::CreateObject(classID, 0, kMemBaseObject,
                                                                  ObjectCreationMode::Default)
                                    : nullptr;
        if (asset == nullptr)
        {
            std::fprintf(stderr, "no asset class named '%s'\n", item.className.c_str());
            ok = false;
            break;
        }
        asset->Reset();
        asset->SetName(item.path.c_str());
        made.push_back(asset);
        writer.AddObject(pathID++, *asset);
        manager->AddResource(item.path, PPtr<Object>(asset));
        byPath.emplace(item.path, asset);
    }
    for (const Parsed& item : parsed)
    {
        if (!ok || item.dependency.empty())
            continue;
        const auto dependency = byPath.find(item.dependency);
        if (dependency == byPath.end())
        {
            std::fprintf(stderr, "no entry under the dependency path '%s'\n", item.dependency.c_str());
            ok = false;
            break;
        }
        manager->AddDependency({PPtr<Object>(byPath[item.path]), {PPtr<Object>(dependency->second)}});
    }
    if (ok)
        ok = writer.WriteToFile(output);
    for (auto object = made.rbegin(); object != made.rend(); ++object)
        DeleteObject(*object);
    if (ok)
        std::printf("wrote %s (%zu resources)\n", output.c_str(), parsed.size());
    else
        std::fprintf(stderr, "cannot write %s\n", output.c_str());
    return ok;
}
