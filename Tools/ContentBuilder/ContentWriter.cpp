#include "Tools/ContentBuilder/ContentWriter.h"
#include "Tools/ContentBuilder/BuiltObjectDeleter.h"

#include "Game/Shell/CsvTable.h"
#include "Kits/GuiKit/dfAtlas.h"
#include "Kits/Host/HostBundle.h"
#include "Kits/Host/HostBundlePropertyList.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Modules/Audio/AudioClip.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/TagRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/AssetBundle.h"
#include "Runtime/Player/BuiltinResourceFile.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Renderers/BuiltinMeshes.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshGeometry.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/PPtrRemapper.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Core/Object.h"
#include "Tools/ContentBuilder/ArtRasteriser.h"
#include "Tools/ContentBuilder/AssetSources.h"
#include "Tools/ContentBuilder/ContentAtlas.h"
#include "Tools/ContentBuilder/ScriptFields.h"
#include "Tools/ContentBuilder/SoundClipWriter.h"
#include "Tools/ContentBuilder/StoredFields.h"
#include "Tools/ContentBuilder/ValueWords.h"
#include "Tools/Fixtures/PlayerStartupData.h"
#include "Tools/Fixtures/SampleScriptRuntime.h"
#include "Tools/ReversiLevels/ReversiLevelCheck.h"
#include "Tools/WebFile/WebFileWriter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace Content
{
namespace
{
constexpr const char* kGameAssembly = "Assembly-CSharp.dll";
constexpr const char* kResourcesFile = "resources.assets";
constexpr int32_t kMainDataFile = 0;
constexpr int32_t kResourcesFileIndex = 1;
// Path IDs of the content, below the settings' global managers and named shaders.
constexpr int32_t kFirstContentPathID = 100;
// Even, as every instance ID is: a component's tagged reference to its game object keeps bit 0
// for itself. Far below the IDs the engine hands out while the builder runs.
constexpr int32_t kFirstStandInID = -300000;
// The built-in "MainCamera" tag.
constexpr uint16_t kMainCameraTag = 5;
constexpr int32_t kFirstUserTag = 20000;
constexpr const char* kAtlasShader = "UI/Default";

std::string At(const std::string& file, int32_t line)
{
    return file + ":" + std::to_string(line) + ": ";
}

// Names a behaviour's script asset without the script runtime looking the class up again: every
// null reference of the behaviour becomes the script.
struct ScriptReference : GenerateIDFunctor
{
    explicit ScriptReference(int32_t script) : scriptID(script) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override { return instanceID == 0 ? scriptID : instanceID; }
    int32_t scriptID;
};

class Builder
{
public:
    explicit Builder(const ContentSources& sources) : m_Sources(sources), m_Art(sources.art) {}

    ~Builder()
    {
        // Links between transforms go before the objects; components before their game objects.
        for (Transform* transform : m_Transforms)
        {
            transform->SetParentLinkInternal(nullptr);
            transform->ClearChildEntries();
        }
        while (!m_Made.empty())
            m_Made.pop_back();
    }

    bool Write(const std::string& folder, std::string& error)
    {
        // The main data, the resources, a level per further scene, then a file per bundle.
        m_FirstBundleFile = static_cast<int32_t>(m_Sources.sceneNames.size()) + 1;
        const size_t fileCount = static_cast<size_t>(m_FirstBundleFile) + m_Sources.bundles.size();
        m_Writers.resize(fileCount);
        m_NextPathID.assign(fileCount, kFirstContentPathID);
        m_FileNames = {"mainData", kResourcesFile};
        for (size_t scene = 1; scene < m_Sources.sceneNames.size(); ++scene)
            m_FileNames.push_back("level" + std::to_string(scene - 1));
        for (const BundleSource& bundle : m_Sources.bundles)
            m_FileNames.push_back(bundle.innerName);

        SampleApplicationSettings settings(m_Writers[kMainDataFile]);
        ConfigureSettings(settings);
        if (!RegisterTagsAndLayers(error) || !MakeScripts(error))
            return false;
        m_ScriptManager = std::make_unique<MonoManager>(kMemManager, ObjectCreationMode::Default);
        MonoManager& scripts = *m_ScriptManager;
        scripts.SetInstanceID(NextID());
        scripts.GetAssemblyNames() = {"KestoEngine.dll"};
        for (const std::string& assembly : m_Sources.assemblies)
            scripts.GetAssemblyNames().push_back(assembly);
        if (lintra::IsInitialized())
            scripts.Awaken(AwakeMode::ManagerFromCode);
        for (const auto& [name, script] : m_ScriptsOfFile[kMainDataFile])
            scripts.GetScripts().insert(PPtr<MonoScript>(script->GetInstanceID()));
        m_Writers[kMainDataFile].AddObject(7, scripts);

        ResourceManager* resources = nullptr;
        for (const auto& manager : settings.others)
            if (manager->GetClassID() == ResourceManager::kClassID)
                resources = static_cast<ResourceManager*>(manager.get());
        if (resources == nullptr)
        {
            error = "the engine made no resource manager";
            return false;
        }
        DeclareNamedShaders(settings);
        if (!MakeResources(*resources, error))
            return false;
        for (size_t scene = 0; scene < m_Sources.scenes.size(); ++scene)
        {
            const int32_t file = scene == 0 ? kMainDataFile : static_cast<int32_t>(scene) + 1;
            const SceneText& text = m_Sources.scenes[scene];
            std::vector<GameObject*> roots;
            std::map<std::string, GameObject*> byPath;
            // A scene's own assets are written into its file and load with it; only its objects
            // name them.
            m_SceneAssets.clear();
            const auto keep = [&](const std::string& path, Object& asset) { m_SceneAssets[path] = &asset; };
            if (!MakeAssets(text, file, keep, error) || !MakeObjects(text, text.objects, file, roots, byPath, error) ||
                !AddManagers(text, file, scene == 0 ? &settings : nullptr, byPath, error))
                return false;
        }
        for (size_t bundle = 0; bundle < m_Sources.bundles.size(); ++bundle)
            if (!MakeBundle(m_Sources.bundles[bundle], m_FirstBundleFile + static_cast<int32_t>(bundle), error))
                return false;
        DeclareExternals();

        const std::string data = folder + "/Data";
        const std::string info = HostWritePropertyListJSON(HostBundle::DefaultInfo());
        if (!WriteText(folder + "/" + HostBundle::kInfoFileName, info, error))
            return false;
        for (size_t file = 0; file < static_cast<size_t>(m_FirstBundleFile); ++file)
            if (!WriteFile(data + "/" + m_FileNames[file], m_Writers[file].Write(), error))
                return false;
        // A bundle is its serialized file in a compressed container.
        for (size_t bundle = 0; bundle < m_Sources.bundles.size(); ++bundle)
        {
            const size_t file = static_cast<size_t>(m_FirstBundleFile) + bundle;
            if (!WriteFile(data + "/" + m_Sources.bundles[bundle].fileName,
                           WriteWebFile({{m_FileNames[file], m_Writers[file].Write()}}), error))
                return false;
        }
        for (const std::string& name : m_Sources.files)
        {
            std::string bytes;
            if (!ReadSourceFile(std::filesystem::path(m_Sources.dataFolder) / name, bytes, error) ||
                !WriteText(folder + "/" + name, bytes, error))
                return false;
        }
        // Every scene has its shared-assets file, empty here: scenes refer to the resources.
        for (size_t scene = 0; scene < m_Sources.sceneNames.size(); ++scene)
        {
            SerializedFileWriter empty;
            if (!WriteFile(data + "/sharedassets" + std::to_string(scene) + ".assets", empty.Write(), error))
                return false;
        }
        return true;
    }

private:
    int32_t NextID()
    {
        const int32_t id = m_NextID;
        m_NextID -= 2;
        return id;
    }

    Object* Keep(Object* object)
    {
        object->SetInstanceID(NextID());
        // A script asset stays unregistered: a behaviour made for it then takes its class as
        // given instead of looking the script's class up through a script manager.
        if (object->GetClassID() != MonoScript::kClassID)
        {
            ObjectRegistryAutoLock lock;
            RegisterObjectWithClassIDLocked(object);
        }
        object->SetPersistent(true);
        m_Made.emplace_back(object);
        return object;
    }

    template <class T>
    T* Make(MemoryLabel label = kMemBaseObject)
    {
        return static_cast<T*>(Keep(ConstructEngineObject<T>(label, ObjectCreationMode::Default)));
    }

    // An object of a class known by its ID only.
    Object* MakeOf(int32_t classID)
    {
        const ClassRecord* record = ClassRegistry::FindClass(classID);
        Object* object = record != nullptr && record->factory != nullptr
                             ? record->factory(kMemBaseObject, ObjectCreationMode::Default)
                             : nullptr;
        return object != nullptr ? Keep(object) : nullptr;
    }

    void Add(int32_t file, Object& object)
    {
        const int32_t pathID = m_NextPathID[file]++;
        m_Writers[file].AddObject(pathID, object);
        m_Locations[object.GetInstanceID()] = {file, pathID};
    }

    void ConfigureSettings(SampleApplicationSettings& settings)
    {
        settings.player.productName = m_Sources.productName;
        // No report of the device leaves the game unless it is configured.
        settings.player.enableHWStatistics = false;
        settings.build.levels.clear();
        for (const std::string& name : m_Sources.sceneNames)
            settings.build.levels.push_back("Assets/Scenes/" + name + ".kesto");
        // The input manager's default axes.
        settings.input.Reset();
    }

    bool RegisterTagsAndLayers(std::string& error)
    {
        int32_t tag = kFirstUserTag;
        for (const std::string& name : m_Sources.tags)
        {
            if (FindTagByName(name) >= 0)
            {
                error = "Build.txt: tag \"" + name + "\" is one of the engine's own";
                return false;
            }
            RegisterTagName(tag++, name);
        }
        for (const auto& [index, name] : m_Sources.layers)
            RegisterLayerName(index, name);
        return true;
    }

    // The script class of the name ("Sample.Mover" is Mover of the namespace Sample) in the first
    // of the build's assemblies that has it, and that assembly.
    ScriptingClass FindScriptClass(const std::string& name, std::string& assembly) const
    {
        const size_t dot = name.rfind('.');
        const std::string nameSpace = dot == std::string::npos ? "" : name.substr(0, dot);
        const std::string className = name.substr(dot == std::string::npos ? 0 : dot + 1);
        for (const std::string& candidate : m_Sources.assemblies)
            if (ScriptingImage image = ScriptingImageOpen(candidate.c_str()))
                if (ScriptingClass klass = ScriptingClassFromName(image, nameSpace.c_str(), className.c_str()))
                {
                    assembly = candidate;
                    return klass;
                }
        return nullptr;
    }

    // The script asset of a class, named after it, made for the file the first time the class is
    // used there: the scenes and resources share the main data's, a bundle has its own.
    MonoScript* ScriptAsset(const std::string& name, int32_t file)
    {
        std::map<std::string, MonoScript*>& scripts = m_ScriptsOfFile[IsBundleFile(file) ? file : kMainDataFile];
        if (const auto made = scripts.find(name); made != scripts.end())
            return made->second;
        std::string assembly;
        lintra::ClassInfo* klass = FindScriptClass(name, assembly);
        if (klass == nullptr)
            return nullptr;
        const size_t dot = name.rfind('.');
        MonoScript* script = Make<MonoScript>();
        script->Init(std::string(), ScriptingClassGetName(klass), dot == std::string::npos ? "" : name.substr(0, dot),
                     assembly, false);
        script->SetName(ScriptingClassGetName(klass));
        scripts[name] = script;
        m_ScriptClasses[name] = klass;
        return script;
    }

    bool IsBundleFile(int32_t file) const { return file >= m_FirstBundleFile; }

    // One script asset per class the scenes and prefabs use, in the main data in name order.
    bool MakeScripts(std::string& error)
    {
        auto need = [&](const SceneText& text, const std::vector<SceneObject>& objects) {
            for (const SceneObject& object : objects)
                for (const SceneComponent& component : object.components)
                    if (component.kind != SceneComponentKind::Native && ScriptAsset(component.name, kMainDataFile) == nullptr)
                    {
                        error = At(text.fileName, component.line) + "unknown component class \"" + component.name + "\"";
                        return false;
                    }
            return true;
        };
        for (const SceneText& scene : m_Sources.scenes)
            if (!need(scene, scene.objects))
                return false;
        for (const ScenePrefab& prefab : m_Sources.resources.prefabs)
            if (!need(m_Sources.resources, prefab.objects))
                return false;
        for (const BundleSource& bundle : m_Sources.bundles)
            for (const ScenePrefab& prefab : bundle.text.prefabs)
                for (const SceneObject& object : prefab.objects)
                    for (const SceneComponent& component : object.components)
                        if (component.kind != SceneComponentKind::Native && FindScriptClass(component.name, error) == nullptr)
                        {
                            error = At(bundle.text.fileName, component.line) + "unknown component class \"" +
                                    component.name + "\"";
                            return false;
                        }
        for (const auto& [name, script] : m_ScriptsOfFile[kMainDataFile])
            Add(kMainDataFile, *script);
        return true;
    }

    // The named shaders live in the main data, past the global managers, in the settings' order.
    void DeclareNamedShaders(const SampleApplicationSettings& settings)
    {
        int32_t pathID = SampleApplicationSettings::kNamedShaderPathID;
        for (const auto& object : settings.others)
            if (object->GetClassID() == Shader::kClassID)
            {
                m_Shaders[object->GetName()] = object.get();
                m_Locations[object->GetInstanceID()] = {kMainDataFile, pathID++};
            }
    }

    bool MakeResources(ResourceManager& resources, std::string& error)
    {
        auto list = [&](const std::string& path, Object& object) {
            resources.AddResource(ToLowerASCII(path), PPtr<Object>(object.GetInstanceID()));
            m_Resources[path] = &object;
        };
        for (const auto& [path, text] : m_Sources.texts)
        {
            TextAsset* asset = Make<TextAsset>();
            asset->SetName(path.c_str());
            asset->SetScriptText(text);
            Add(kResourcesFileIndex, *asset);
            list(path, *asset);
        }
        if (!MakeSounds(list, error))
            return false;
        // One quad mesh for every flat thing of the scenes and prefabs.
        BuiltinMesh(kQuadMeshName);
        // Materials draw their colour over a white texture: without one, whatever texture was
        // bound last would show through.
        Texture2D* white = Make<Texture2D>();
        white->SetName("White");
        white->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0);
        std::memset(white->GetRawImageData(), 0xFF, 4 * 4 * 4);
        Add(kResourcesFileIndex, *white);
        m_BuilderAssets[kWhiteTextureName] = white;
        if (!MakeAssets(m_Sources.resources, kResourcesFileIndex, list, error))
            return false;
        if (!m_Sources.art.sprites.empty() && !MakeAtlas(list, error))
            return false;
        const SceneText& source = m_Sources.resources;
        for (const ScenePrefab& prefab : source.prefabs)
        {
            std::vector<GameObject*> roots;
            std::map<std::string, GameObject*> byPath;
            if (!MakeObjects(source, prefab.objects, kResourcesFileIndex, roots, byPath, error))
                return false;
            list(prefab.path, *roots.front());
        }
        return true;
    }

    // A bundle's file: its asset bundle object first, listing each prefab (its objects and
    // scripts) and each asset by its lower-case path, the first as the main asset; then the
    // prefabs' and assets' objects. A bundle's fields name its own objects and the builder's.
    bool MakeBundle(const BundleSource& source, int32_t file, std::string& error)
    {
        AssetBundle* bundle = Make<AssetBundle>();
        std::string name = source.fileName.substr(0, source.fileName.rfind('.'));
        bundle->SetName(ToLowerASCII(name).c_str());
        m_NextPathID[file] = 1;
        Add(file, *bundle);
        std::vector<PPtr<Object>>& table = bundle->GetPreloadTable();
        const auto run = [&](const std::string& path, Object& asset, size_t firstPathID) {
            // Every object written into the file since the entry began, in path-ID order.
            const int32_t start = static_cast<int32_t>(table.size());
            std::vector<std::pair<int32_t, int32_t>> written; // path ID, instance ID
            for (const auto& [instanceID, location] : m_Locations)
                if (location.first == file && location.second >= static_cast<int32_t>(firstPathID))
                    written.emplace_back(location.second, instanceID);
            std::sort(written.begin(), written.end());
            for (const auto& [pathID, instanceID] : written)
                table.emplace_back(instanceID);
            const AssetInfo info{start, static_cast<int32_t>(table.size()) - start, PPtr<Object>(asset.GetInstanceID())};
            if (bundle->GetContainer().empty())
                bundle->GetMainAssetInfo() = info;
            bundle->GetContainer().emplace(ToLowerASCII(path), info);
        };
        for (const ScenePrefab& prefab : source.text.prefabs)
        {
            const size_t first = static_cast<size_t>(m_NextPathID[file]);
            std::vector<GameObject*> roots;
            std::map<std::string, GameObject*> byPath;
            if (!MakeObjects(source.text, prefab.objects, file, roots, byPath, error))
                return false;
            run(prefab.path, *roots.front(), first);
        }
        std::vector<std::pair<std::string, Object*>> assets;
        const auto list = [&](const std::string& path, Object& asset) { assets.emplace_back(path, &asset); };
        if (!MakeAssets(source.text, file, list, error))
            return false;
        for (const auto& [path, asset] : assets)
        {
            const AssetInfo info{static_cast<int32_t>(table.size()), 1, PPtr<Object>(asset->GetInstanceID())};
            table.emplace_back(asset->GetInstanceID());
            if (bundle->GetContainer().empty())
                bundle->GetMainAssetInfo() = info;
            bundle->GetContainer().emplace(ToLowerASCII(path), info);
        }
        return true;
    }

    // The synthesiser's clips, as Ogg Vorbis decoded when loaded; they play the same wherever
    // their sources stand unless the score marks them 3d.
    template <class List>
    bool MakeSounds(List& list, std::string& error)
    {
        for (const SoundClipSource& source : m_Sources.sounds)
        {
            std::vector<uint8_t> bytes;
            if (!WriteSoundClip(source, bytes, error))
                return false;
            AudioClip* clip = Make<AudioClip>();
            clip->SetName(source.path.substr(source.path.rfind('/') + 1).c_str());
            clip->SetData(bytes.data(), bytes.size(), source.positional, false, AudioClip::kDecompressOnLoad,
                          AudioKit::kSoundTypeOggVorbis, 0);
            Add(kResourcesFileIndex, *clip);
            list(source.path, *clip);
        }
        return true;
    }

    // The mesh of a built-in shape ("Cube.fbx"), made the first time a field names it.
    Mesh* BuiltinMesh(const std::string& shape)
    {
        if (const auto made = m_BuilderAssets.find(shape); made != m_BuilderAssets.end())
            return static_cast<Mesh*>(made->second);
        MeshGeometry geometry;
        if (!MakeBuiltinMeshGeometry(shape.c_str(), geometry))
            return nullptr;
        Mesh* mesh = Make<Mesh>();
        AssignMeshGeometry(*mesh, geometry);
        mesh->SetName(shape.substr(0, shape.rfind('.')).c_str());
        Add(kResourcesFileIndex, *mesh);
        m_BuilderAssets[shape] = mesh;
        return mesh;
    }

    // Every asset of the resources: all made first, so that a field or a controller may name any
    // of them; then each filled from its source and given its fields, in the sources' order.
    template <class List>
    bool MakeAssets(const SceneText& source, int32_t file, List& list, std::string& error)
    {
        std::vector<Object*> assets;
        for (const SceneAsset& entry : source.assets)
        {
            const int32_t classID = ClassRegistry::FindClassIDByName(entry.className);
            const ClassRecord* record = classID >= 0 ? ClassRegistry::FindClass(classID) : nullptr;
            Object* asset = nullptr;
            if (record != nullptr && !record->isAbstract && IsDerivedFrom(classID, NamedObject::kClassID) &&
                !IsDerivedFrom(classID, Component::kClassID))
                asset = MakeOf(classID);
            if (asset == nullptr)
            {
                error = At(source.fileName, entry.line) + "unknown asset class \"" + entry.className + "\"";
                return false;
            }
            asset->Reset();
            asset->SetName(entry.path.substr(entry.path.rfind('/') + 1).c_str());
            Add(file, *asset);
            list(entry.path, *asset);
            assets.push_back(asset);
        }
        const AssetFinder find = [&](const std::string& path) -> Object* {
            if (const auto own = m_SceneAssets.find(path); own != m_SceneAssets.end())
                return own->second;
            const auto found = m_Resources.find(path);
            return found != m_Resources.end() ? found->second : nullptr;
        };
        const std::map<std::string, GameObject*> noObjects;
        for (size_t i = 0; i < assets.size(); ++i)
        {
            const SceneAsset& entry = source.assets[i];
            std::string problem;
            int32_t line = entry.line;
            if (!FillAssetFromSource(*assets[i], entry, m_Sources.dataFolder, find, problem, line))
            {
                error = At(source.fileName, line) + problem;
                return false;
            }
            if (!SetNativeFields(source, *assets[i], entry.fields, noObjects, error))
                return false;
            const int32_t classID = assets[i]->GetClassID();
            if ((classID == Material::kClassID || classID == Sprite::kClassID || classID == Texture2D::kClassID) &&
                !GiveAssetItsArt(entry.path, *assets[i], error))
                return false;
        }
        return true;
    }

    // The material's main texture, or the sprite's texture, drawn from the source the art's list
    // gives it; one the list does not name keeps what its fields gave it. Assets that show the
    // same drawing at the same size share one texture. A texture asset the list names is drawn
    // itself (the quality variants a material swaps to by name).
    bool GiveAssetItsArt(const std::string& path, Object& asset, std::string& error)
    {
        const auto& textures = m_Sources.art.textures;
        const auto art = std::find_if(textures.begin(), textures.end(),
                                      [&](const MaterialTexture& entry) { return entry.material == path; });
        if (art == textures.end())
            return true;
        if (asset.GetClassID() == Texture2D::kClassID)
        {
            ArtImage picture;
            const std::string what = m_Sources.art.folder + "/" + kTextureListFile + ":" + std::to_string(art->line) +
                                     ": texture \"" + path + "\"";
            if (!m_Art.Draw(art->source, art->width, art->height, what, picture, error))
                return false;
            auto& texture = static_cast<Texture2D&>(asset);
            texture.InitTexture(picture.width, picture.height, kTexFormatRGBA32, 0, 1, 0);
            const std::vector<uint8_t> rows = FlipRows(picture.rgba, picture.width, picture.height);
            std::memcpy(texture.GetRawImageData(), rows.data(), rows.size());
            return true;
        }
        const std::string key = art->source.file + "#" + art->source.element + " " + std::to_string(art->width) + "x" +
                                std::to_string(art->height);
        Texture2D*& texture = m_ArtTextures[key];
        if (texture == nullptr)
        {
            ArtImage picture;
            const std::string what = m_Sources.art.folder + "/" + kTextureListFile + ":" + std::to_string(art->line) +
                                     ": texture of \"" + path + "\"";
            if (!m_Art.Draw(art->source, art->width, art->height, what, picture, error))
                return false;
            texture = Make<Texture2D>();
            texture->SetName((art->source.file + "#" + art->source.element).c_str());
            texture->InitTexture(picture.width, picture.height, kTexFormatRGBA32, 0, 1, 0);
            const std::vector<uint8_t> rows = FlipRows(picture.rgba, picture.width, picture.height);
            std::memcpy(texture->GetRawImageData(), rows.data(), rows.size());
            Add(kResourcesFileIndex, *texture);
        }
        if (asset.GetClassID() == Sprite::kClassID)
        {
            // The sprite generates its texture coordinates from the texture when it wakes.
            SpriteRenderData& data = static_cast<Sprite&>(asset).GetRenderDataForWriting();
            data.texture = PPtr<Texture2D>(texture);
            data.uvsDirty = true;
        }
        else
            static_cast<Material&>(asset).SetTexture(FastPropertyName::FromString("_MainTex"), texture);
        return true;
    }

    // "AtlasAltTextures/<atlas material's name><suffix>".
    template <class List>
    void AddAtlasVariant(List& list, const char* suffix, const AtlasImage& image)
    {
        const std::string name = std::string(kAtlasMaterialName) + suffix;
        Texture2D* texture = Make<Texture2D>();
        texture->SetName(name.c_str());
        texture->InitTexture(image.width, image.height, kTexFormatRGBA32, 0, 1, 0);
        std::memcpy(texture->GetRawImageData(), image.rgba.data(), image.rgba.size());
        Add(kResourcesFileIndex, *texture);
        list((kAtlasVariantFolder + name).c_str(), *texture);
    }

    template <class List>
    bool MakeAtlas(List& list, std::string& error)
    {
        AtlasImage image;
        if (!DrawAtlas(m_Sources.art, m_Art, 1, image, error))
            return false;
        Texture2D* texture = Make<Texture2D>();
        texture->SetName("GUI Atlas");
        texture->InitTexture(image.width, image.height, kTexFormatRGBA32, 0, 1, 0);
        std::memcpy(texture->GetRawImageData(), image.rgba.data(), image.rgba.size());
        Add(kResourcesFileIndex, *texture);
        list(kAtlasTexturePath, *texture);
        // The GUI's vertex colours carry each control's opacity: the tinted texture shader of the UI.
        const auto shader = m_Shaders.find(kAtlasShader);
        if (shader == m_Shaders.end())
        {
            error = std::string("the build has no shader \"") + kAtlasShader + "\" for the GUI atlas";
            return false;
        }
        Material* material = Make<Material>();
        material->Reset();
        material->SetName(kAtlasMaterialName);
        material->SetShader(static_cast<Shader*>(shader->second));
        material->SetTexture(FastPropertyName::FromString("_MainTex"), texture);
        Add(kResourcesFileIndex, *material);
        list(kAtlasMaterialPath, *material);
        // The quality variants the game's texture swap puts in: the same layout drawn at twice
        // the size for devices with the memory, and at the atlas's own size for the others.
        AtlasImage high;
        if (!DrawAtlas(m_Sources.art, m_Art, 2, high, error))
            return false;
        AddAtlasVariant(list, "_High", high);
        AddAtlasVariant(list, "_Low", image);
        m_AtlasRegions = image.regions;
        m_AtlasWidth = image.width;
        m_AtlasHeight = image.height;
        return true;
    }

    // The scene's managers, the render and lightmap settings always and the others the scene
    // sets, with the fields its "settings" lines give; the first scene's lines may also set the
    // build's managers, which its file holds.
    bool AddManagers(const SceneText& source, int32_t file, SampleApplicationSettings* build,
                     const std::map<std::string, GameObject*>& byPath, std::string& error)
    {
        RenderSettings* render = Make<RenderSettings>(kMemManager);
        render->Reset();
        LightmapSettings* lightmaps = Make<LightmapSettings>(kMemManager);
        Add(file, *render);
        Add(file, *lightmaps);
        std::vector<Object*> managers = {render, lightmaps};
        for (const SceneAsset& entry : source.settings)
            for (const char* optional : {"SceneSettings", "NavMeshSettings"})
                if (entry.className == optional)
                {
                    Object* manager = MakeOf(ClassRegistry::FindClassIDByName(optional));
                    manager->Reset();
                    Add(file, *manager);
                    managers.push_back(manager);
                }
        if (build != nullptr)
        {
            for (Object* global : std::initializer_list<Object*>{&build->player, &build->build, &build->quality, &build->time,
                                                                 &build->input, &build->graphics})
                managers.push_back(global);
            for (const auto& other : build->others)
                if (other->GetClassID() != Shader::kClassID)
                    managers.push_back(other.get());
        }
        for (const SceneAsset& entry : source.settings)
        {
            Object* manager = nullptr;
            for (Object* candidate : managers)
                if (entry.className == ClassRegistry::GetClassName(candidate->GetClassID()))
                    manager = candidate;
            if (manager == nullptr)
            {
                error = At(source.fileName, entry.line) + "\"" + entry.className + "\" is no manager of " +
                        (build != nullptr ? "the build or " : "") + "a scene";
                return false;
            }
            if (!SetNativeFields(source, *manager, entry.fields, byPath, error))
                return false;
        }
        return true;
    }

    // Objects of one scene or prefab: game objects with their transforms first, then their
    // components, whose fields may name any object of the same list.
    bool MakeObjects(const SceneText& source, const std::vector<SceneObject>& objects, int32_t file,
                     std::vector<GameObject*>& roots, std::map<std::string, GameObject*>& byPath, std::string& error)
    {
        std::vector<GameObject*> made;
        std::vector<Transform*> transforms;
        for (const SceneObject& entry : objects)
        {
            GameObject* gameObject = Make<GameObject>();
            Transform* transform = nullptr;
            // A Transform class as the first component takes the plain transform's place.
            if (!entry.components.empty() && entry.components[0].kind == SceneComponentKind::Native)
            {
                const int32_t classID = ClassRegistry::FindClassIDByName(entry.components[0].name);
                if (classID > 0 && classID != Transform::kClassID && IsDerivedFrom(classID, Transform::kClassID))
                    transform = static_cast<Transform*>(MakeOf(classID));
            }
            if (transform == nullptr)
                transform = Make<Transform>();
            m_Transforms.push_back(transform);
            gameObject->SetName(entry.name.c_str());
            gameObject->AddComponentEntry(transform);
            transform->Reset();
            transform->SetLocalPosition(Vector3f(entry.position[0], entry.position[1], entry.position[2]));
            transform->SetLocalRotation(
                entry.hasQuaternion
                    ? Quaternionf(entry.quaternion[0], entry.quaternion[1], entry.quaternion[2], entry.quaternion[3])
                    : QuaternionFromEuler(Vector3f(entry.rotation[0], entry.rotation[1], entry.rotation[2]) *
                                          (3.14159265358979f / 180.0f)));
            transform->SetLocalScale(Vector3f(entry.scale[0], entry.scale[1], entry.scale[2]));
            if (entry.parent >= 0)
                transform->SetParent(transforms[entry.parent], kDisableTransformMessages);
            else
                roots.push_back(gameObject);
            if (!entry.tag.empty())
            {
                const int32_t tag = entry.tag == "MainCamera" ? kMainCameraTag : FindTagByName(entry.tag);
                if (tag < 0)
                {
                    error = At(source.fileName, entry.line) + "unknown tag \"" + entry.tag + "\"";
                    return false;
                }
                gameObject->SetTag(static_cast<uint16_t>(tag));
            }
            gameObject->SetLayer(static_cast<uint32_t>(entry.layer));
            gameObject->SetActive(entry.active);
            made.push_back(gameObject);
            transforms.push_back(transform);
            byPath[entry.path] = gameObject;
        }
        // Every component first, so that fields may name components of later objects.
        std::vector<PendingComponent> pending;
        for (size_t i = 0; i < objects.size(); ++i)
        {
            for (size_t c = 0; c < objects[i].components.size(); ++c)
                if (!MakeComponent(source, objects[i].components[c], c == 0, *made[i], file, pending, error))
                    return false;
            if (!CheckRequirements(source, objects[i], *made[i], error))
                return false;
        }
        // Each object with its components after it, in their order, as a scene is saved.
        for (GameObject* gameObject : made)
        {
            Add(file, *gameObject);
            for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
                Add(file, *gameObject->GetComponentAtIndex(i));
        }
        for (const PendingComponent& component : pending)
            if (!FillComponent(source, component, byPath, error))
                return false;
        return true;
    }

    struct PendingComponent
    {
        const SceneComponent* component;
        GameObject* gameObject;
        Component* made;
        lintra::ClassInfo* klass; // a script's, else null
        ScriptingObject instance;
    };

    bool MakeComponent(const SceneText& source, const SceneComponent& component, bool first, GameObject& gameObject,
                       int32_t file, std::vector<PendingComponent>& pending, std::string& error)
    {
        if (component.kind == SceneComponentKind::Native)
        {
            const int32_t classID = ClassRegistry::FindClassIDByName(component.name);
            const ClassRecord* record = classID > 0 ? ClassRegistry::FindClass(classID) : nullptr;
            if (record == nullptr || record->isAbstract || !IsDerivedFrom(classID, Component::kClassID) ||
                IsDerivedFrom(classID, MonoBehaviour::kClassID))
            {
                error = At(source.fileName, component.line) + "unknown component class \"" + component.name + "\"";
                return false;
            }
            Component* made = nullptr;
            if (IsDerivedFrom(classID, Transform::kClassID))
            {
                // Only as the first component, where it is the object's transform already.
                made = first && gameObject.GetComponentAtIndex(0)->GetClassID() == classID ? gameObject.GetComponentAtIndex(0)
                                                                                           : nullptr;
            }
            else
            {
                made = static_cast<Component*>(MakeOf(classID));
                made->Reset();
            }
            if (made == nullptr)
            {
                error = At(source.fileName, component.line) + component.name +
                        " is an object's transform: it can only be the object's first component";
                return false;
            }
            for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
            {
                Component& other = *gameObject.GetComponentAtIndex(i);
                if (&other == made)
                    continue;
                const bool same = other.GetClassID() == classID && !IsMultipleComponentAllowed(classID);
                if (same || SortedIntListContains(GetConflictingComponentClasses(classID), other.GetClassID()))
                {
                    error = At(source.fileName, component.line) + component.name +
                            (same ? " is on the object already"
                                  : " cannot share an object with " +
                                        std::string(ClassRegistry::GetClassName(other.GetClassID())));
                    return false;
                }
            }
            if (made != gameObject.GetComponentAtIndex(0))
                gameObject.AddComponentEntry(made);
            pending.push_back(PendingComponent{&component, &gameObject, made, nullptr, nullptr});
            return true;
        }
        MonoScript* script = ScriptAsset(component.name, file);
        if (IsBundleFile(file) && m_Locations.count(script->GetInstanceID()) == 0)
            Add(file, *script);
        MonoBehaviour* behaviour = Make<MonoBehaviour>();
        ScriptReference reference(script->GetInstanceID());
        PPtrRemapper remapper(kTransferNoFlags, true, reference);
        behaviour->VirtualTransferRemap(remapper);
        lintra::ClassInfo* klass = m_ScriptClasses.at(component.name);
        behaviour->SetScriptClass(klass);
        ScriptingObject instance = behaviour->GetInstance();
        if (instance == nullptr)
        {
            error = At(source.fileName, component.line) + "class \"" + component.name + "\" cannot be made";
            return false;
        }
        gameObject.AddComponentEntry(behaviour);
        pending.push_back(PendingComponent{&component, &gameObject, behaviour, klass, instance});
        return true;
    }

    // Every native component finds the components its class needs on its object.
    static bool CheckRequirements(const SceneText& source, const SceneObject& entry, GameObject& gameObject,
                                  std::string& error)
    {
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            const int32_t classID = gameObject.GetComponentAtIndex(i)->GetClassID();
            for (int32_t required : GetRequiredComponentClasses(classID))
            {
                bool found = false;
                for (size_t j = 0; j < gameObject.GetComponentCount() && !found; ++j)
                    found = IsDerivedFrom(gameObject.GetComponentAtIndex(j)->GetClassID(), required);
                if (!found)
                {
                    int32_t line = entry.line;
                    for (const SceneComponent& component : entry.components)
                        if (component.kind == SceneComponentKind::Native &&
                            component.name == ClassRegistry::GetClassName(classID))
                            line = component.line;
                    error = At(source.fileName, line) + ClassRegistry::GetClassName(classID) + " needs " +
                            ClassRegistry::GetClassName(required) + " on its object";
                    return false;
                }
            }
        }
        return true;
    }

    bool FillComponent(const SceneText& source, const PendingComponent& pending,
                       const std::map<std::string, GameObject*>& byPath, std::string& error)
    {
        const SceneComponent& component = *pending.component;
        if (pending.klass == nullptr)
        {
            return SetNativeFields(source, *pending.made, component.fields, byPath, error);
        }
        lintra::ClassInfo* klass = pending.klass;
        ScriptingObject instance = pending.instance;
        std::vector<SceneField> fields = component.fields;
        if (component.kind == SceneComponentKind::Binding)
        {
            // The binding's source is the object's first script, the control that raises events.
            MonoBehaviour* control = nullptr;
            for (size_t i = 0; i < pending.gameObject->GetComponentCount() && control == nullptr; ++i)
                control = ScriptComponentAt(*pending.gameObject, i);
            if (control == nullptr || control == pending.made)
            {
                error = At(source.fileName, component.line) + "a binding needs a script before it on its object";
                return false;
            }
            SetScriptReference(instance, klass, "sourceComponent", *control);
            fields = {{"eventName", component.eventName, true, component.line, {}},
                      {"targetObject", component.targetObject, true, component.line, {}},
                      {"targetComponent", component.targetComponent, true, component.line, {}},
                      {"targetMethod", component.targetMethod, true, component.line, {}}};
        }
        if (klass == &lintra::ClassStorage<dfAtlas>())
            FillAtlas(instance);
        const ScriptReferenceResolver resolve = [&](const std::string& value, lintra::ClassInfo* wanted,
                                                    std::string& problem) {
            const int32_t wantedID = ScriptingClassToClassID(wanted);
            return Resolve(value, wantedID, wantedID == MonoBehaviour::kClassID ? wanted : nullptr, byPath, problem);
        };
        for (const SceneField& field : fields)
        {
            std::string problem;
            // The behaviour's own switch, beside the script's fields.
            bool enabled = false;
            if (field.name == "m_Enabled" && field.moreValues.empty() && ParseBoolWord(field.value, enabled))
            {
                static_cast<MonoBehaviour*>(pending.made)->SetEnabled(enabled);
                continue;
            }
            if (!SetScriptField(instance, klass, field, resolve, problem))
            {
                error = At(source.fileName, field.line) + problem;
                return false;
            }
        }
        return true;
    }

    bool SetNativeFields(const SceneText& source, Object& object, const std::vector<SceneField>& fields,
                         const std::map<std::string, GameObject*>& byPath, std::string& error)
    {
        const ReferenceResolver resolve = [&](const std::string& value, int32_t classID, int32_t& instanceID,
                                              std::string& problem) {
            Object* target = Resolve(value, classID, nullptr, byPath, problem);
            instanceID = target != nullptr ? target->GetInstanceID() : 0;
            return target != nullptr || value == kNoReference;
        };
        std::string problem;
        int32_t line = 0;
        if (SetStoredFields(object, fields, resolve, problem, line))
            return true;
        error = At(source.fileName, line) + problem;
        return false;
    }

    // The object a reference names, for a field of the class (and, for a script's field, of the
    // script class): an object of the same scene or prefab by its path (or its component of the
    // class), a resource by its path (or a resource prefab's root, or its component), a named
    // shader, or one of the builder's own assets (a built-in shape, the white texture).
    Object* Resolve(const std::string& value, int32_t wantedID, lintra::ClassInfo* wantedScript,
                    const std::map<std::string, GameObject*>& byPath, std::string& problem)
    {
        const std::string wantedName = wantedScript != nullptr ? ScriptingClassGetName(wantedScript)
                                       : wantedID >= 0         ? ClassRegistry::GetClassName(wantedID)
                                                               : "object";
        const auto fits = [&](const Object& object) { return wantedID < 0 || IsDerivedFrom(object.GetClassID(), wantedID); };
        if (value == kNoReference)
            return nullptr;
        GameObject* gameObject = nullptr;
        if (const auto object = byPath.find(value); object != byPath.end())
            gameObject = object->second;
        Object* resource = nullptr;
        if (const auto own = m_SceneAssets.find(value); own != m_SceneAssets.end())
            resource = own->second;
        else if (const auto found = m_Resources.find(value); found != m_Resources.end())
            resource = found->second;
        else if (const auto shader = m_Shaders.find(value); shader != m_Shaders.end())
            resource = shader->second;
        else if (const auto own = m_BuilderAssets.find(value); own != m_BuilderAssets.end())
            resource = own->second;
        else if (wantedID >= 0 && IsDerivedFrom(Mesh::kClassID, wantedID) && FindBuiltinMeshShape(value.c_str()) != nullptr)
            resource = BuiltinMesh(value);
        if (gameObject == nullptr && resource != nullptr && resource->GetClassID() == GameObject::kClassID)
            gameObject = static_cast<GameObject*>(resource);
        const bool wantsComponent = wantedID > 0 && IsDerivedFrom(wantedID, Component::kClassID);
        if (gameObject != nullptr && (wantsComponent || wantedID == GameObject::kClassID || wantedID < 0 ||
                                      (resource == nullptr && fits(*gameObject))))
        {
            if (!wantsComponent)
                return gameObject;
            for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                Component& component = *gameObject->GetComponentAtIndex(i);
                ScriptingClass componentClass = component.GetClassID() == MonoBehaviour::kClassID
                                                    ? static_cast<MonoBehaviour&>(component).GetScriptClass()
                                                    : nullptr;
                if (wantedScript != nullptr ? componentClass != nullptr && lintra::IsSubclassOf(componentClass, wantedScript)
                                            : fits(component))
                    return &component;
            }
            problem = "names object \"" + value + "\", which has no " + wantedName + " component";
            return nullptr;
        }
        if (resource != nullptr && fits(*resource))
            return resource;
        if (wantsComponent || wantedID == GameObject::kClassID)
            problem = "names no object \"" + value + "\" of this file and no resource prefab";
        else if (resource != nullptr)
            problem = "names \"" + value + "\" of class " + ClassRegistry::GetClassName(resource->GetClassID()) +
                      ", not of class " + wantedName;
        else
            problem = "names no resource \"" + value + "\" of class " + wantedName;
        return nullptr;
    }

    // The GUI atlas's sprites, as the GUI kit finds them: regions normalised with y up.
    void FillAtlas(ScriptingObject instance)
    {
        auto* atlas = reinterpret_cast<dfAtlas*>(instance);
        const float width = static_cast<float>(m_AtlasWidth), height = static_cast<float>(m_AtlasHeight);
        for (const AtlasRegion& region : m_AtlasRegions)
        {
            dfAtlasItem* item = dfAtlasItem::New(
                ScriptingStringNew(region.name.c_str()),
                KestoEngine::Rect(region.x / width, 1.0f - (region.y + region.height) / height, region.width / width,
                                  region.height / height),
                KestoEngine::Vector2(static_cast<float>(region.width), static_cast<float>(region.height)));
            item->border = dfPadding{region.border[0], region.border[1], region.border[2], region.border[3]};
            atlas->AddItem(item);
        }
    }

    // Every writer knows where the other files' objects are, so references between files (scenes
    // to resources, prefabs to scripts, materials to shaders) are written as external ones.
    void DeclareExternals()
    {
        for (size_t file = 0; file < m_Writers.size(); ++file)
            for (const auto& [instanceID, location] : m_Locations)
                if (location.first != static_cast<int32_t>(file))
                    m_Writers[file].AddExternalObject(instanceID, m_FileNames[location.first], location.second);
    }

    static bool WriteText(const std::string& path, const std::string& text, std::string& error)
    {
        return WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()), error);
    }

    static bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
    {
        std::ofstream output(path, std::ios::binary);
        output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        output.close();
        if (!output)
        {
            error = path + ": cannot be written";
            return false;
        }
        return true;
    }

    const ContentSources& m_Sources;
    ArtRasteriser m_Art;
    std::map<std::string, Texture2D*> m_ArtTextures; // by source and size
    // The script manager holds the registry of the behaviours' script caches: it goes after them.
    std::unique_ptr<MonoManager> m_ScriptManager;
    std::vector<SerializedFileWriter> m_Writers;
    std::vector<std::string> m_FileNames;
    std::vector<int32_t> m_NextPathID;
    int32_t m_NextID = kFirstStandInID;
    std::vector<std::unique_ptr<Object, BuiltObjectDeleter>> m_Made;
    std::vector<Transform*> m_Transforms;
    std::map<int32_t, std::pair<int32_t, int32_t>> m_Locations; // instance ID: file, path ID
    // The script assets by class of each file that holds them: the main data's, and each bundle's.
    std::map<int32_t, std::map<std::string, MonoScript*>> m_ScriptsOfFile;
    int32_t m_FirstBundleFile = 0;
    std::map<std::string, lintra::ClassInfo*> m_ScriptClasses;
    std::map<std::string, Object*> m_Shaders;
    std::map<std::string, Object*> m_Resources;
    // The assets of the scene being made, by path.
    std::map<std::string, Object*> m_SceneAssets;
    // The builder's own assets by the names fields give them (kQuadMeshName, kWhiteTextureName,
    // the other built-in shapes once named).
    std::map<std::string, Object*> m_BuilderAssets;
    std::vector<AtlasRegion> m_AtlasRegions;
    int32_t m_AtlasWidth = 1, m_AtlasHeight = 1;
};
} // namespace

std::string LocalisationTableText(const std::vector<LocalisedText>& texts)
{
    std::vector<std::vector<std::string>> rows = {{std::begin(kLocalisationColumns), std::end(kLocalisationColumns)}};
    for (const LocalisedText& text : texts)
        rows.push_back({text.token, text.english, text.translations[0], text.translations[1], text.translations[2],
                        text.translations[3]});
    return Game::WriteCsvTable(rows) + "\n";
}

bool AddGeneratedTexts(ContentSources& sources, std::string& error)
{
    std::map<std::string, std::string> texts(sources.texts.begin(), sources.texts.end());
    // Only the game has generated levels and a localisation table.
    if (!sources.game && sources.localisation.empty())
        return true;
    for (int32_t number = 1; sources.game && number <= kLastGeneratedLevel; ++number)
    {
        const std::string path = kLevelPathPrefix + std::to_string(number);
        if (texts.count(path) != 0)
            continue;
        // The five objective modes in turn; the seed is the level's number, so every build
        // writes the same levels.
        const char mode = static_cast<char>('1' + (number - 1) % 5);
        const std::string text = GenerateReversiLevel(static_cast<uint64_t>(number), mode);
        ReversiLevelData level;
        std::vector<ReversiLevelProblem> problems;
        ParseReversiLevel(std::u16string(text.begin(), text.end()), level, problems);
        if (problems.empty())
            problems = CheckReversiLevelPlayable(level);
        if (!problems.empty())
        {
            error = "generated level " + std::to_string(number) + ", line " + std::to_string(problems[0].line) + ": " +
                    problems[0].message;
            return false;
        }
        texts[path] = text;
    }
    if (texts.count(kLocalisationTablePath) != 0)
    {
        error = std::string("a text source takes the table's path \"") + kLocalisationTablePath + "\"";
        return false;
    }
    texts[kLocalisationTablePath] = LocalisationTableText(sources.localisation);
    sources.texts.assign(texts.begin(), texts.end());
    return true;
}

bool WriteContent(const ContentSources& sources, const std::string& applicationFolder, std::string& error)
{
    std::error_code failure;
    std::filesystem::create_directories(applicationFolder + "/Data", failure);
    if (failure)
    {
        error = applicationFolder + "/Data: cannot be made";
        return false;
    }
    {
        Builder builder(sources);
        if (!builder.Write(applicationFolder, error))
            return false;
    }
    // A script manager over the engine's assembly while the file is written, so the built-in
    // script objects (the GUI skin) are written with their classes' fields.
    MonoManager scripts(kMemManager, ObjectCreationMode::Default);
    scripts.SetInstanceID(-2093);
    scripts.GetAssemblyNames() = {"KestoEngine.dll"};
    if (lintra::IsInitialized())
        scripts.Awaken(AwakeMode::ManagerFromCode);
    if (!WriteDefaultResourcesFile(applicationFolder + "/Data/kesto default resources"))
    {
        error = applicationFolder + "/Data/kesto default resources: cannot be written";
        return false;
    }
    return true;
}

void StartContentEngine()
{
    StartSampleScriptRuntime();
    RuntimeInitialize();
    RegisterAllClasses();
    ClassRegistry::Initialize();
    // The classes' own start-up registers what the sources are checked against, as the
    // animation bindings that a clip's curves name.
    ClassRegistry::RunInitializeClassCallbacks();
    InitPersistentManager();
}
} // namespace Content
