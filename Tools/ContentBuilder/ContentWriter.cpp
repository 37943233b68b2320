#include "Tools/ContentBuilder/ContentWriter.h"

#include "Game/Shell/CsvTable.h"
#include "Kits/GuiKit/dfAtlas.h"
#include "Kits/Host/HostBundle.h"
#include "Kits/Host/HostBundlePropertyList.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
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
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TagRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/BuiltinResourceFile.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Renderers/BuiltinMeshes.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshGeometry.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Serialize/PPtrRemapper.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "ScriptingAPI/Core/Object.h"
#include "Tests/Player/PlayerStartupData.h"
#include "Tests/Sample/SampleApplicationData.h"
#include "Tools/ContentBuilder/ArtRasteriser.h"
#include "Tools/ContentBuilder/ContentAtlas.h"
#include "Tools/ReversiLevels/ReversiLevelCheck.h"

#include <algorithm>
#include <charconv>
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
constexpr int32_t kFirstStandInID = -300001;
// The built-in "MainCamera" tag.
constexpr uint16_t kMainCameraTag = 5;
constexpr int32_t kFirstUserTag = 20000;
constexpr const char* kAtlasShader = "UI/Default";

std::string At(const std::string& file, int32_t line)
{
    return file + ":" + std::to_string(line) + ": ";
}

// The field of the class or of one of its bases.
const lintra::FieldInfo* FindField(lintra::ClassInfo* klass, const std::string& name)
{
    for (lintra::ClassInfo* walk = klass; walk != nullptr; walk = ScriptingClassGetParent(walk))
        if (const lintra::FieldInfo* field = lintra::ClassGetFieldFromName(walk, name.c_str()))
            return field;
    return nullptr;
}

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
        const size_t fileCount = m_Sources.sceneNames.size() + 1;
        m_Writers.resize(fileCount);
        m_NextPathID.assign(fileCount, kFirstContentPathID);
        m_FileNames = {"mainData", kResourcesFile};
        for (size_t scene = 1; scene < m_Sources.sceneNames.size(); ++scene)
            m_FileNames.push_back("level" + std::to_string(scene - 1));

        SampleApplicationSettings settings(m_Writers[kMainDataFile]);
        ConfigureSettings(settings);
        if (!RegisterTagsAndLayers(error) || !MakeScripts(error))
            return false;
        m_ScriptManager = std::make_unique<MonoManager>(kMemManager, ObjectCreationMode::Default);
        MonoManager& scripts = *m_ScriptManager;
        scripts.SetInstanceID(NextID());
        scripts.GetAssemblyNames() = {"KestoEngine.dll", kGameAssembly};
        if (lintra::IsInitialized())
            scripts.Awaken(AwakeMode::ManagerFromCode);
        for (const auto& [name, script] : m_Scripts)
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
            std::vector<GameObject*> roots;
            if (!MakeObjects(m_Sources.scenes[scene], m_Sources.scenes[scene].objects, file, roots, error))
                return false;
            AddLevelManagers(file);
        }
        DeclareExternals();

        const std::string data = folder + "/Data";
        const std::string info = HostWritePropertyListJSON(HostBundle::DefaultInfo());
        if (!WriteText(folder + "/" + HostBundle::kInfoFileName, info, error))
            return false;
        for (size_t file = 0; file < m_Writers.size(); ++file)
            if (!WriteFile(data + "/" + m_FileNames[file], m_Writers[file].Write(), error))
                return false;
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

    template <class T>
    T* Make(MemoryLabel label = kMemBaseObject)
    {
        auto object = std::make_unique<T>(label, ObjectCreationMode::Default);
        object->SetInstanceID(NextID());
        object->SetPersistent(true);
        T* raw = object.get();
        m_Made.push_back(std::move(object));
        return raw;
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

    // One script asset per class the scenes and prefabs use, named after it.
    bool MakeScripts(std::string& error)
    {
        ScriptingImage image = ScriptingImageOpen(kGameAssembly);
        auto need = [&](const SceneText& text, const std::vector<SceneObject>& objects) {
            for (const SceneObject& object : objects)
                for (const SceneComponent& component : object.components)
                {
                    if (component.kind != SceneComponentKind::Script && component.kind != SceneComponentKind::Binding)
                        continue;
                    if (m_Scripts.count(component.name) != 0)
                        continue;
                    ScriptingClass klass =
                        image != nullptr ? ScriptingClassFromName(image, "", component.name.c_str()) : nullptr;
                    if (klass == nullptr)
                    {
                        error = At(text.fileName, component.line) + "unknown component class \"" + component.name + "\"";
                        return false;
                    }
                    MonoScript* script = Make<MonoScript>();
                    script->Init(std::string(), component.name, "", kGameAssembly, false);
                    script->SetName(component.name.c_str());
                    m_Scripts[component.name] = script;
                    m_ScriptClasses[component.name] = klass;
                }
            return true;
        };
        for (const SceneText& scene : m_Sources.scenes)
            if (!need(scene, scene.objects))
                return false;
        for (const ScenePrefab& prefab : m_Sources.resources.prefabs)
            if (!need(m_Sources.resources, prefab.objects))
                return false;
        for (const auto& [name, script] : m_Scripts)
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
        // One quad mesh for every flat thing of the scenes and prefabs.
        m_Quad = Make<Mesh>();
        MeshGeometry quad;
        MakeBuiltinMeshGeometry("Quad.fbx", quad);
        AssignMeshGeometry(*m_Quad, quad);
        m_Quad->SetName("Quad");
        Add(kResourcesFileIndex, *m_Quad);
        // Materials draw their colour over a white texture: without one, whatever texture was
        // bound last would show through.
        Texture2D* white = Make<Texture2D>();
        white->SetName("White");
        white->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 0);
        std::memset(white->GetRawImageData(), 0xFF, 4 * 4 * 4);
        Add(kResourcesFileIndex, *white);
        const SceneText& source = m_Sources.resources;
        for (const SceneMaterial& entry : source.materials)
        {
            const auto shader = m_Shaders.find(entry.shader);
            if (shader == m_Shaders.end())
            {
                error = At(source.fileName, entry.line) + "no shader named \"" + entry.shader + "\"";
                return false;
            }
            Material* material = Make<Material>();
            material->Reset();
            material->SetName(entry.path.substr(entry.path.rfind('/') + 1).c_str());
            material->SetShader(static_cast<Shader*>(shader->second));
            Texture2D* texture = white;
            if (!MaterialArt(entry.path, texture, error))
                return false;
            material->SetTexture(FastPropertyName::FromString("_MainTex"), texture);
            material->SetColor(FastPropertyName::FromString("_Color"),
                               ColorRGBAf(entry.color[0], entry.color[1], entry.color[2], entry.color[3]));
            Add(kResourcesFileIndex, *material);
            list(entry.path, *material);
        }
        if (!MakeAtlas(list, error))
            return false;
        for (const ScenePrefab& prefab : source.prefabs)
        {
            std::vector<GameObject*> roots;
            if (!MakeObjects(source, prefab.objects, kResourcesFileIndex, roots, error))
                return false;
            list(prefab.path, *roots.front());
        }
        return true;
    }

    // The texture the art's list gives the material, drawn from its source; the white one for a
    // material the list does not name.
    bool MaterialArt(const std::string& path, Texture2D*& texture, std::string& error)
    {
        const auto& textures = m_Sources.art.textures;
        const auto art = std::find_if(textures.begin(), textures.end(),
                                      [&](const MaterialTexture& entry) { return entry.material == path; });
        if (art == textures.end())
            return true;
        // Materials that show the same drawing at the same size share one texture.
        const std::string key = art->source.file + "#" + art->source.element + " " + std::to_string(art->width) + "x" +
                                std::to_string(art->height);
        if (const auto drawn = m_ArtTextures.find(key); drawn != m_ArtTextures.end())
        {
            texture = drawn->second;
            return true;
        }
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
        m_ArtTextures[key] = texture;
        return true;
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
        material->SetName("GUI Atlas");
        material->SetShader(static_cast<Shader*>(shader->second));
        material->SetTexture(FastPropertyName::FromString("_MainTex"), texture);
        Add(kResourcesFileIndex, *material);
        list(kAtlasMaterialPath, *material);
        m_AtlasRegions = image.regions;
        m_AtlasWidth = image.width;
        m_AtlasHeight = image.height;
        return true;
    }

    void AddLevelManagers(int32_t file)
    {
        RenderSettings* render = Make<RenderSettings>(kMemManager);
        render->Reset();
        LightmapSettings* lightmaps = Make<LightmapSettings>(kMemManager);
        Add(file, *render);
        Add(file, *lightmaps);
    }

    // Objects of one scene or prefab: game objects with their transforms first, then their
    // components, whose fields may name any object of the same list.
    bool MakeObjects(const SceneText& source, const std::vector<SceneObject>& objects, int32_t file,
                     std::vector<GameObject*>& roots, std::string& error)
    {
        std::vector<GameObject*> made;
        std::vector<Transform*> transforms;
        std::map<std::string, GameObject*> byPath;
        for (const SceneObject& entry : objects)
        {
            GameObject* gameObject = Make<GameObject>();
            Transform* transform = Make<Transform>();
            m_Transforms.push_back(transform);
            gameObject->SetName(entry.name.c_str());
            gameObject->AddComponentEntry(transform);
            transform->Reset();
            transform->SetLocalPosition(Vector3f(entry.position[0], entry.position[1], entry.position[2]));
            transform->SetLocalRotation(QuaternionFromEuler(
                Vector3f(entry.rotation[0], entry.rotation[1], entry.rotation[2]) * (3.14159265358979f / 180.0f)));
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
            Add(file, *gameObject);
            Add(file, *transform);
        }
        // Every component first, so that fields may name components of later objects.
        std::vector<PendingScript> scripts;
        for (size_t i = 0; i < objects.size(); ++i)
            for (const SceneComponent& component : objects[i].components)
                if (!MakeComponent(source, component, *made[i], file, scripts, error))
                    return false;
        for (const PendingScript& script : scripts)
            if (!FillScript(source, script, byPath, error))
                return false;
        return true;
    }

    struct PendingScript
    {
        const SceneComponent* component;
        GameObject* gameObject;
        MonoBehaviour* behaviour;
        lintra::ClassInfo* klass;
        ScriptingObject instance;
    };

    bool MakeComponent(const SceneText& source, const SceneComponent& component, GameObject& gameObject, int32_t file,
                       std::vector<PendingScript>& scripts, std::string& error)
    {
        switch (component.kind)
        {
            case SceneComponentKind::Camera:
            {
                Camera* camera = Make<Camera>();
                camera->Reset();
                camera->SetClearFlags(kCameraClearSolidColor);
                if (!ConfigureCamera(source, component, *camera, error))
                    return false;
                gameObject.AddComponentEntry(camera);
                Add(file, *camera);
                return true;
            }
            case SceneComponentKind::Light:
            {
                Light* light = Make<Light>();
                light->Reset();
                light->SetType(kLightDirectional);
                light->SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
                for (const SceneField& setting : component.fields)
                {
                    float intensity = 0.0f;
                    const char* end = setting.value.data() + setting.value.size();
                    if (setting.name != "intensity" || setting.value.empty() ||
                        std::from_chars(setting.value.data(), end, intensity).ptr != end || intensity < 0.0f)
                    {
                        error = At(source.fileName, setting.line) + "light setting \"" + setting.name + " " +
                                setting.value + "\" is none a light takes";
                        return false;
                    }
                    light->SetIntensity(intensity);
                }
                gameObject.AddComponentEntry(light);
                Add(file, *light);
                return true;
            }
            case SceneComponentKind::Quad:
            {
                const auto material = m_Resources.find(component.name);
                if (material == m_Resources.end() || material->second->GetClassID() != Material::kClassID)
                {
                    error = At(source.fileName, component.line) + "no resource material \"" + component.name + "\"";
                    return false;
                }
                MeshFilter* filter = Make<MeshFilter>();
                MeshRenderer* renderer = Make<MeshRenderer>();
                filter->SetSharedMesh(PPtr<Mesh>(m_Quad));
                renderer->Reset();
                renderer->SetMaterialCount(1);
                renderer->SetMaterialPPtr(0, PPtr<Material>(material->second->GetInstanceID()));
                gameObject.AddComponentEntry(filter);
                gameObject.AddComponentEntry(renderer);
                Add(file, *filter);
                Add(file, *renderer);
                return true;
            }
            case SceneComponentKind::Script:
            case SceneComponentKind::Binding:
                break;
        }
        MonoBehaviour* behaviour = Make<MonoBehaviour>();
        SampleScriptReference reference(m_Scripts.at(component.name)->GetInstanceID());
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
        Add(file, *behaviour);
        scripts.push_back(PendingScript{&component, &gameObject, behaviour, klass, instance});
        return true;
    }

    bool FillScript(const SceneText& source, const PendingScript& script, const std::map<std::string, GameObject*>& byPath,
                    std::string& error)
    {
        const SceneComponent& component = *script.component;
        lintra::ClassInfo* klass = script.klass;
        ScriptingObject instance = script.instance;
        std::vector<SceneField> fields = component.fields;
        if (component.kind == SceneComponentKind::Binding)
        {
            // The binding's source is the object's first script, the control that raises events.
            MonoBehaviour* control = nullptr;
            for (size_t i = 0; i < script.gameObject->GetComponentCount() && control == nullptr; ++i)
                control = ScriptComponentAt(*script.gameObject, i);
            if (control == nullptr || control == script.behaviour)
            {
                error = At(source.fileName, component.line) + "a binding needs a script before it on its object";
                return false;
            }
            SetReference(instance, FindField(klass, "sourceComponent"), *control);
            fields = {{"eventName", component.eventName, true, component.line, {}},
                      {"targetObject", component.targetObject, true, component.line, {}},
                      {"targetComponent", component.targetComponent, true, component.line, {}},
                      {"targetMethod", component.targetMethod, true, component.line, {}}};
        }
        if (klass == &lintra::ClassStorage<dfAtlas>())
            FillAtlas(instance);
        for (const SceneField& field : fields)
            if (!SetField(source, component.name, klass, instance, field, byPath, error))
                return false;
        return true;
    }

    static bool ConfigureCamera(const SceneText& source, const SceneComponent& component, Camera& camera,
                                std::string& error)
    {
        for (const SceneField& setting : component.fields)
        {
            float number = 0.0f;
            const char* end = setting.value.data() + setting.value.size();
            const bool isNumber = !setting.value.empty() && std::from_chars(setting.value.data(), end, number).ptr == end;
            if (setting.name == "clear" && (setting.value == "solid" || setting.value == "depth" || setting.value == "nothing"))
                camera.SetClearFlags(setting.value == "solid"   ? kCameraClearSolidColor
                                     : setting.value == "depth" ? kCameraClearDepthOnly
                                                                : kCameraClearNothing);
            else if (setting.name == "orthographic" && isNumber && number > 0.0f)
            {
                camera.SetOrthographic(true);
                camera.SetOrthographicSize(number);
            }
            else if (setting.name == "depth" && isNumber)
                camera.SetDepth(number);
            else if (setting.name == "layer" && isNumber && number >= 0.0f && number < 32.0f &&
                     number == static_cast<float>(static_cast<int32_t>(number)))
                camera.SetCullingMask(1u << static_cast<int32_t>(number));
            else if ((setting.name == "near" || setting.name == "far") && isNumber && number > 0.0f)
                setting.name == "near" ? camera.SetNear(number) : camera.SetFar(number);
            else
            {
                error = At(source.fileName, setting.line) + "camera setting \"" + setting.name + " " + setting.value +
                        "\" is none a camera takes";
                return false;
            }
        }
        return true;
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

    static void SetReference(ScriptingObject instance, const lintra::FieldInfo* field, Object& target)
    {
        SetReferenceAt(reinterpret_cast<char*>(instance) + field->offset, target);
    }

    static void SetReferenceAt(char* slot, Object& target)
    {
        ScriptingObject wrapper = CreateScriptingObjectForClassID(target.GetClassID());
        const int32_t id = target.GetInstanceID();
        std::memcpy(reinterpret_cast<char*>(wrapper) + KestoEngine::kObjectInstanceIDOffset, &id, sizeof(id));
        std::memcpy(slot, &wrapper, sizeof(wrapper));
    }

    bool SetField(const SceneText& source, const std::string& className, lintra::ClassInfo* klass,
                  ScriptingObject instance, const SceneField& entry, const std::map<std::string, GameObject*>& byPath,
                  std::string& error)
    {
        const std::string where = At(source.fileName, entry.line);
        const lintra::FieldInfo* field = FindField(klass, entry.name);
        if (field == nullptr || (field->flags & (lintra::kFieldStatic | lintra::kFieldNotSerialized)) != 0)
        {
            error = where + "class \"" + className + "\" has no stored field \"" + entry.name + "\"";
            return false;
        }
        char* slot = reinterpret_cast<char*>(instance) + field->offset;
        if (field->type->code != lintra::TypeCode::SzArray)
        {
            if (!entry.moreValues.empty())
            {
                error = where + "field \"" + entry.name + "\" takes one value, not " +
                        std::to_string(1 + entry.moreValues.size());
                return false;
            }
            return SetValue(where, entry.name, field->type, slot, entry.value, byPath, error);
        }
        // An array of as many elements as values, each read as a field of the element's type.
        const lintra::TypeRecord* element = field->type->element;
        if (element == nullptr || element->klass == nullptr)
        {
            error = where + "field \"" + entry.name + "\" takes no value the sources can give (its type is not supported)";
            return false;
        }
        std::vector<std::string> values = {entry.value};
        values.insert(values.end(), entry.moreValues.begin(), entry.moreValues.end());
        lintra::Array* array = lintra::NewArray(element->klass, static_cast<intptr_t>(values.size()));
        const bool byValue = element->code != lintra::TypeCode::Class && element->code != lintra::TypeCode::String &&
                             element->code != lintra::TypeCode::Object && element->code != lintra::TypeCode::SzArray;
        const size_t stride =
            byValue ? static_cast<size_t>(element->klass->instanceSize) - sizeof(lintra::Object) : sizeof(void*);
        for (size_t i = 0; i < values.size(); ++i)
            if (!SetValue(where, entry.name, element, array->Data() + i * stride, values[i], byPath, error))
                return false;
        std::memcpy(slot, &array, sizeof(array));
        return true;
    }

    // One value of the sources into the slot of a field (or array element) of that type.
    bool SetValue(const std::string& where, const std::string& fieldName, const lintra::TypeRecord* type, char* slot,
                  const std::string& text, const std::map<std::string, GameObject*>& byPath, std::string& error)
    {
        const SceneField entry{fieldName, text, false, 0, {}};
        const auto misfit = [&](const char* wanted) {
            error = where + "field \"" + entry.name + "\" takes " + wanted + ", not \"" + entry.value + "\"";
            return false;
        };
        switch (type->code)
        {
            case lintra::TypeCode::Boolean:
            {
                if (entry.value != "true" && entry.value != "false")
                    return misfit("true or false");
                const bool value = entry.value == "true";
                std::memcpy(slot, &value, sizeof(value));
                return true;
            }
            case lintra::TypeCode::I4:
            {
                int32_t value = 0;
                const char* end = entry.value.data() + entry.value.size();
                if (std::from_chars(entry.value.data(), end, value).ptr != end || entry.value.empty())
                    return misfit("a whole number");
                std::memcpy(slot, &value, sizeof(value));
                return true;
            }
            case lintra::TypeCode::R4:
            {
                float value = 0;
                const char* end = entry.value.data() + entry.value.size();
                if (std::from_chars(entry.value.data(), end, value).ptr != end || entry.value.empty())
                    return misfit("a number");
                std::memcpy(slot, &value, sizeof(value));
                return true;
            }
            case lintra::TypeCode::String:
            {
                ScriptingString value = ScriptingStringNew(entry.value.c_str());
                std::memcpy(slot, &value, sizeof(value));
                return true;
            }
            case lintra::TypeCode::Class:
                break;
            case lintra::TypeCode::ValueType:
            {
                const std::string typeName = type->klass != nullptr ? ScriptingClassGetName(type->klass) : "";
                const size_t count = typeName == "Vector2" ? 2 : typeName == "Vector3" ? 3 : 0;
                if (count == 0)
                    return misfit("no value the sources can give (its type is not supported)");
                std::vector<std::string> words;
                std::vector<bool> quoted;
                SplitSceneWords(entry.value, words, quoted);
                float values[3] = {0, 0, 0};
                for (size_t i = 0; i < words.size() && i < 3; ++i)
                {
                    const char* end = words[i].data() + words[i].size();
                    if (std::from_chars(words[i].data(), end, values[i]).ptr != end)
                        words.clear();
                }
                if (words.size() != count)
                    return misfit(count == 2 ? "two numbers (\"x y\")" : "three numbers (\"x y z\")");
                std::memcpy(slot, values, count * sizeof(float));
                return true;
            }
            default:
                return misfit("no value the sources can give (its type is not supported)");
        }
        lintra::ClassInfo* wanted = type->klass;
        const int32_t wantedID = ScriptingClassToClassID(wanted);
        Object* target = nullptr;
        if (wantedID == GameObject::kClassID || (wantedID > 0 && IsDerivedFrom(wantedID, Component::kClassID)))
        {
            // An object of the same file, else the root of a resource prefab.
            GameObject* found = nullptr;
            if (const auto object = byPath.find(entry.value); object != byPath.end())
                found = object->second;
            else if (const auto resource = m_Resources.find(entry.value);
                     resource != m_Resources.end() && resource->second->GetClassID() == GameObject::kClassID)
                found = static_cast<GameObject*>(resource->second);
            if (found == nullptr)
            {
                error = where + "field \"" + entry.name + "\" names no object \"" + entry.value +
                        "\" of this file and no resource prefab";
                return false;
            }
            const auto object = std::make_pair(entry.value, found);
            target = object.second;
            if (wantedID != GameObject::kClassID)
            {
                target = nullptr;
                for (size_t i = 0; i < object.second->GetComponentCount() && target == nullptr; ++i)
                {
                    Component& component = *object.second->GetComponentAtIndex(i);
                    ScriptingClass componentClass = nullptr;
                    if (component.GetClassID() == MonoBehaviour::kClassID)
                        componentClass = static_cast<MonoBehaviour&>(component).GetScriptClass();
                    if ((componentClass != nullptr && lintra::IsSubclassOf(componentClass, wanted)) ||
                        (componentClass == nullptr && IsDerivedFrom(component.GetClassID(), wantedID)))
                        target = &component;
                }
                if (target == nullptr)
                {
                    error = where + "object \"" + entry.value + "\" has no component of the class field \"" + entry.name +
                            "\" takes";
                    return false;
                }
            }
        }
        else if (wantedID > 0)
        {
            const auto resource = m_Resources.find(entry.value);
            if (resource == m_Resources.end() || !IsDerivedFrom(resource->second->GetClassID(), wantedID))
            {
                error = where + "field \"" + entry.name + "\" names no resource \"" + entry.value + "\" of class " +
                        ClassRegistry::GetClassName(wantedID);
                return false;
            }
            target = resource->second;
        }
        else
            return misfit("no value the sources can give (its type is not supported)");
        SetReferenceAt(slot, *target);
        return true;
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
    std::vector<std::unique_ptr<Object>> m_Made;
    std::vector<Transform*> m_Transforms;
    std::map<int32_t, std::pair<int32_t, int32_t>> m_Locations; // instance ID: file, path ID
    std::map<std::string, MonoScript*> m_Scripts;
    std::map<std::string, lintra::ClassInfo*> m_ScriptClasses;
    std::map<std::string, Object*> m_Shaders;
    std::map<std::string, Object*> m_Resources;
    std::vector<AtlasRegion> m_AtlasRegions;
    int32_t m_AtlasWidth = 1, m_AtlasHeight = 1;
    Mesh* m_Quad = nullptr;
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
    for (int32_t number = 1; number <= kLastGeneratedLevel; ++number)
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
    InitPersistentManager();
}
} // namespace Content
