#include "Runtime/Player/BuiltinResourceTable.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace
{
// Unsigned bytes, a prefix first; then the class ID.
bool EntryLess(const char* nameA, int32_t classA, const char* nameB, int32_t classB)
{
    const int order = std::string_view(nameA).compare(nameB);
    if (order != 0)
        return order < 0;
    return classA < classB;
}

// Names asked for before graphics initialisation has filled the table.
bool IsEarlyName(const std::string& name)
{
    for (const char* early : {"Internal-Halo.shader", "Internal-GUITexture.shader", "UI/UI-Default.shader",
                              "UI/UI-DefaultFont.shader", "Normal-Diffuse.shader"})
    {
        if (name == early)
            return true;
    }
    return false;
}

std::vector<BuiltinResourceRow> MakeRows()
{
    std::vector<BuiltinResourceRow> rows = {
        {17, "Internal-ErrorShader.shader", "Shader"},
        {60, "Shadow-ScreenBlur.shader", "Shader"},
        {61, "Camera-DepthTexture.shader", "Shader"},
        {62, "Camera-DepthNormalTexture.shader", "Shader"},
        {63, "Internal-PrePassLighting.shader", "Shader"},
        {64, "Internal-PrePassCollectShadows.shader", "Shader"},
        {65, "Internal-CombineDepthNormals.shader", "Shader"},
        {66, "Internal-BlitCopy.shader", "Shader"},
        {67, "Shadow-ScreenBlurRotated.shader", "Shader"},
        {68, "Internal-Clear.shader", "Shader"},
        {102, "Internal-Flare.shader", "Shader"},
        {105, "Internal-Halo.shader", "Shader"},
        {10001, "Soft.psd", "Texture2D"},
        {9000, "Internal-GUITextureClip.shader", "Shader"},
        {9001, "Internal-GUITextureClipText.shader", "Shader"},
        {9002, "Internal-GUITexture.shader", "Shader"},
        {9003, "Internal-GUITextureBlit.shader", "Shader"},
        {10100, "Arial.ttf", "Material"},
        {10101, "Font.shader", "Shader"},
        {10102, "Arial.ttf", "Font"},
        {10103, "Arial.ttf", "Texture2D"},
        {10202, "Cube.fbx", "Mesh"},
        {10206, "New-Cylinder.fbx", "Mesh"},
        {10207, "New-Sphere.fbx", "Mesh"},
        {10208, "New-Capsule.fbx", "Mesh"},
        {10209, "New-Plane.fbx", "Mesh"},
        {10210, "Quad.fbx", "Mesh"},
        {10211, "icosphere.fbx", "Mesh"},
        {10212, "icosahedron.fbx", "Mesh"},
        {10213, "pyramid.fbx", "Mesh"},
        {10200, "Sphere.fbx", "Mesh"},
        {10203, "Cylinder.fbx", "Mesh"},
        {10204, "Plane.fbx", "Mesh"},
        {10205, "Capsule.fbx", "Mesh"},
        {10401, "EscToExit_back.png", "Texture2D"},
        {10402, "EscToExit_text.png", "Texture2D"},
        {10411, "WarningSign.psd", "Texture2D"},
        {10753, "Sprites-Default.shader", "Shader"},
        {10754, "Sprites-Default.mat", "Material"},
        {11000, "GameSkin/GameSkin.guiskin", "MonoBehaviour"},
    };
    static constexpr const char* kSkinTextures[] = {
        "GameSkin/box.png",
        "GameSkin/button active.png",
        "GameSkin/button hover.png",
        "GameSkin/button on hover.png",
        "GameSkin/button on.png",
        "GameSkin/button.png",
        "GameSkin/horizontal scrollbar thumb.png",
        "GameSkin/horizontal scrollbar.png",
        "GameSkin/horizontalslider.png",
        "GameSkin/slider thumb active.png",
        "GameSkin/slider thumb.png",
        "GameSkin/slidert humb hover.png",
        "GameSkin/toggle active.png",
        "GameSkin/toggle hover.png",
        "GameSkin/toggle on hover.png",
        "GameSkin/toggle on.png",
        "GameSkin/toggle on active.png",
        "GameSkin/toggle.png",
        "GameSkin/vertical scrollbar thumb.png",
        "GameSkin/vertical scrollbar.png",
        "GameSkin/verticalslider.png",
        "GameSkin/window on.png",
        "GameSkin/window.png",
        "GameSkin/textfield.png",
        "GameSkin/textfield on.png",
        "GameSkin/textfield hover.png",
    };
    int32_t localID = 11001;
    for (const char* texture : kSkinTextures)
        rows.push_back({localID++, texture, "Texture2D"});
    rows.push_back({11998, "DeveloperConsole", "MonoScript"});
    rows.push_back({11999, "UserAuthorizationDialog", "MonoScript"});
    rows.push_back({12000, "Terrain", "MonoScript"});
    rows.push_back({12001, "GUISkin", "MonoScript"});
    return rows;
}

BuiltinResourceTable g_BuiltinResourceTable;
} // namespace

const std::vector<BuiltinResourceRow>& GetBuiltinResourceRows()
{
    static const std::vector<BuiltinResourceRow> rows = MakeRows();
    return rows;
}

void BuiltinResourceTable::Initialize()
{
    m_ResourceFile = kResourceFile;
    m_Ready = true;
    for (const BuiltinResourceRow& row : GetBuiltinResourceRows())
        AddResource(row.localID, row.name, row.className);
    std::sort(m_Entries.begin(), m_Entries.end(), [](const BuiltinResourceEntry& a, const BuiltinResourceEntry& b) {
        return EntryLess(a.name, a.classID, b.name, b.classID);
    });
}

void BuiltinResourceTable::AddResource(int32_t localID, const char* name, const char* className)
{
    BuiltinResourceEntry entry;
    entry.name = name;
    entry.classID = ClassRegistry::FindClassIDByCString(className);
    entry.localID = localID;
    entry.instanceID = GetPersistentManager().GetInstanceIDFromPathAndFileID(m_ResourceFile, localID);
    m_Entries.push_back(entry);
}

Object* BuiltinResourceTable::GetResource(int32_t classID, const std::string& name) const
{
    if (!m_Ready && !IsEarlyName(name))
        return nullptr;
    const auto found = std::lower_bound(m_Entries.begin(), m_Entries.end(), name,
                                        [classID](const BuiltinResourceEntry& entry, const std::string& key) {
                                            return EntryLess(entry.name, entry.classID, key.c_str(), classID);
                                        });
    if (found == m_Entries.end() || found->classID != classID || name != found->name)
        return nullptr;
    Object* object = DereferenceInstanceID(found->instanceID);
    if (object != nullptr && IsDerivedFromChecked(object->GetClassID(), found->classID))
        return object;
    const std::string message = std::string("The resource ") + name + " could not be loaded from the resource file!";
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0);
    return nullptr;
}

void BuiltinResourceTable::Clear()
{
    m_Entries.clear();
    m_ResourceFile.clear();
    m_Ready = false;
}

BuiltinResourceTable& GetBuiltinResourceTable()
{
    return g_BuiltinResourceTable;
}

void InitializeBuiltinResources()
{
    GetBuiltinResourceTable().Initialize();
}

ScriptingObject GetBuiltinResourceFromScript(ScriptingObject type, const std::string& pathUTF8)
{
    CheckNotNullOrRaise(type);
    if (pathUTF8.empty())
        RaiseArgumentException("Invalid path");
    ScriptingClass requested = ScriptingClassOfType(type);
    if (requested == nullptr)
        return nullptr;
    const int32_t classID = ScriptingClassToClassID(requested);
    Object* object = GetBuiltinResourceTable().GetResource(classID, pathUTF8);
    if (object == nullptr)
        return nullptr;
    ScriptingObject wrapper = CreateOrGetScriptingWrapper(object);
    if (wrapper == nullptr || !IsClassOrSubclassOf(ScriptingObjectGetClass(wrapper), requested))
        return nullptr;
    return wrapper;
}
