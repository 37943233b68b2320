#include "Runtime/Objects/ComponentRequirement.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"
#include "Runtime/Objects/ClassRegistry.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace
{
struct ComponentRequirementTables
{
    std::map<int32_t, SortedClassIDList> required;
    std::map<int32_t, SortedClassIDList> conflicting;
    std::set<int32_t> multipleAllowed;
    bool built = false;
};

ComponentRequirementTables* g_Tables = nullptr;
const SortedClassIDList s_NoClasses;

const StartupShutdownRegistration s_RequirementTablesRegistration(&CreateComponentRequirementTables,
                                                                  &DestroyComponentRequirementTables, 0);

void InsertSorted(SortedClassIDList& list, int32_t classID)
{
    auto position = std::lower_bound(list.begin(), list.end(), classID);
    if (position == list.end() || *position != classID)
        list.insert(position, classID);
}

void AddRuleToDerivedClasses(std::map<int32_t, SortedClassIDList>& map, int32_t classID, int32_t otherClassID)
{
    DynamicArray<int32_t> derived(kMemTempAlloc);
    ClassRegistry::CollectDerivedClassIDs(classID, derived, false);
    for (int32_t derivedID : derived)
        InsertSorted(map[derivedID], otherClassID);
    InsertSorted(map[classID], otherClassID);
}

void AddMultipleAllowed(const char* className)
{
    const int32_t classID = ClassRegistry::FindClassIDByCString(className);
    if (classID != -1)
        g_Tables->multipleAllowed.insert(classID);
}

void AddConflicts(const char* className, std::initializer_list<const char*> others)
{
    for (const char* other : others)
        AddComponentConflict(className, other);
}

void BuildComponentRequirementTable()
{
    if (g_Tables == nullptr || g_Tables->built)
        return;
    g_Tables->built = true;
    g_Tables->required.clear();
    g_Tables->conflicting.clear();
    g_Tables->multipleAllowed.clear();

    for (const char* name : {"Renderer", "MeshFilter", "ParticleAnimator", "EllipsoidParticleEmitter",
                             "WorldParticleCollider", "ParticleSystem", "ParticleSystemRenderer", "Camera", "Light",
                             "SpriteRenderer"})
        AddComponentRequirement(name, "Transform");
    AddComponentConflict("MeshFilter", "SpriteRenderer");
    AddComponentConflict("MeshRenderer", "SpriteRenderer");
    AddComponentConflict("SpriteRenderer", "MeshFilter");
    AddComponentConflict("SpriteRenderer", "MeshRenderer");

    AddComponentRequirement("Rigidbody", "Transform");
    for (const char* physics3D : {"Rigidbody", "Collider", "Joint", "ConstantForce"})
        AddConflicts(physics3D, {"Rigidbody2D", "Collider2D", "Joint2D"});
    AddComponentRequirement("Rigidbody2D", "Transform");
    AddComponentRequirement("Collider2D", "Transform");
    AddComponentRequirement("Joint2D", "Transform");
    for (const char* joint : {"SpringJoint2D", "DistanceJoint2D", "HingeJoint2D", "SliderJoint2D", "WheelJoint2D"})
        AddMultipleAllowed(joint);
    AddComponentRequirement("Joint2D", "Rigidbody2D");
    for (const char* physics2D : {"Rigidbody2D", "Collider2D", "Joint2D"})
        AddConflicts(physics2D, {"Rigidbody", "Collider", "Joint", "ConstantForce"});

    for (const char* name : {"GUIElement", "AudioSource", "AudioListener", "AudioReverbZone"})
        AddComponentRequirement(name, "Transform");
    for (const char* filter : {"AudioLowPassFilter", "AudioEchoFilter", "AudioDistortionFilter", "AudioReverbFilter",
                               "AudioHighPassFilter", "AudioChorusFilter"})
        AddComponentRequirement(filter, "AudioBehaviour");
    AddComponentRequirement("TextMesh", "Transform");
    AddComponentRequirement("TextMesh", "MeshRenderer");
    AddComponentRequirement("Collider", "Transform");
    AddComponentRequirement("Joint", "Rigidbody");
    AddComponentRequirement("ConstantForce", "Rigidbody");
    AddComponentRequirement("FlareLayer", "Camera");
    AddComponentRequirement("GUILayer", "Camera");
    AddComponentRequirement("Halo", "Transform");
    AddComponentRequirement("Canvas", "RectTransform");
    AddComponentRequirement("Cloth", "Transform");
    AddComponentRequirement("ClothRenderer", "InteractiveCloth");
    AddComponentRequirement("SkinnedCloth", "SkinnedMeshRenderer");

    for (const char* name :
         {"HingeJoint", "FixedJoint", "CharacterJoint", "ConfigurableJoint", "SpringJoint", "AudioSource",
          "OffMeshLink", "Skybox", "MonoBehaviour", "NetworkView", "BoxCollider", "SphereCollider",
          "CapsuleCollider", "MeshCollider", "CircleCollider2D", "BoxCollider2D", "EdgeCollider2D",
          "PolygonCollider2D"})
        AddMultipleAllowed(name);
}

const SortedClassIDList& FindList(const std::map<int32_t, SortedClassIDList>& map, int32_t classID)
{
    auto found = map.find(classID);
    return found != map.end() ? found->second : s_NoClasses;
}
} // namespace

void CreateComponentRequirementTables()
{
    if (g_Tables == nullptr)
        g_Tables = new ComponentRequirementTables();
}

void DestroyComponentRequirementTables()
{
    delete g_Tables;
    g_Tables = nullptr;
}

void AddComponentRequirement(const char* className, const char* requiredClassName)
{
    if (g_Tables == nullptr)
        return;
    const int32_t classID = ClassRegistry::FindClassIDByCString(className);
    const int32_t requiredID = ClassRegistry::FindClassIDByCString(requiredClassName);
    // Every class the engine's rules name is registered; a rule naming an unknown class would
    // require a class nothing can satisfy, so it is refused with a message instead.
    if (classID == -1 || requiredID == -1)
    {
        const std::string message = std::string("Component requirement names an unknown class: ") + className +
                                    " requires " + requiredClassName;
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0);
        return;
    }
    AddRuleToDerivedClasses(g_Tables->required, classID, requiredID);
}

void AddComponentConflict(const char* className, const char* conflictingClassName)
{
    if (g_Tables == nullptr)
        return;
    const int32_t classID = ClassRegistry::FindClassIDByCString(className);
    const int32_t conflictingID = ClassRegistry::FindClassIDByCString(conflictingClassName);
    if (classID == -1 || conflictingID == -1)
        return;
    AddRuleToDerivedClasses(g_Tables->conflicting, classID, conflictingID);
}

const SortedClassIDList& GetRequiredComponentClasses(int32_t classID)
{
    BuildComponentRequirementTable();
    return g_Tables != nullptr ? FindList(g_Tables->required, classID) : s_NoClasses;
}

const SortedClassIDList& GetConflictingComponentClasses(int32_t classID)
{
    BuildComponentRequirementTable();
    return g_Tables != nullptr ? FindList(g_Tables->conflicting, classID) : s_NoClasses;
}

bool IsMultipleComponentAllowed(int32_t classID)
{
    BuildComponentRequirementTable();
    return g_Tables != nullptr && g_Tables->multipleAllowed.count(classID) != 0;
}

bool SortedIntListContains(const SortedClassIDList& list, int32_t classID)
{
    return std::binary_search(list.begin(), list.end(), classID);
}
