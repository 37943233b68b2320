#pragma once
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"

#include <cstring>
#include <map>
#include <set>
#include <utility>

// The former names of serialized fields that were renamed: in class C, the field now called
// N was once called O. Classes fill it while they initialise; nothing looks names up in it
// while reading, which matches fields by their current names only. The strings are the
// callers' constant texts, referenced and not copied.
class FormerFieldNameRegistry
{
public:
    struct TextLess
    {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    struct KeyLess
    {
        bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
        {
            const int byClass = std::strcmp(a.first, b.first);
            return byClass != 0 ? byClass < 0 : std::strcmp(a.second, b.second) < 0;
        }
    };
    using FormerNames = std::set<const char*, TextLess, LabelledStlAllocator<const char*, kMemSerialization>>;
    // (class name, current field name) to the field's former names.
    using Map = std::map<std::pair<const char*, const char*>, FormerNames, KeyLess,
                         LabelledStlAllocator<std::pair<const std::pair<const char*, const char*>, FormerNames>,
                                              kMemSerialization>>;

    void Register(const char* className, const char* formerName, const char* currentName)
    {
        m_Map[{className, currentName}].insert(formerName);
    }
    const Map& GetMap() const { return m_Map; }

private:
    Map m_Map;
};

// Null before the start-up entry creates it and after shutdown.
FormerFieldNameRegistry* GetFormerFieldNameRegistry();
void RegisterRenamedField(const char* className, const char* formerName, const char* currentName);

// The renames of the engine's own classes, registered by each class as it initialises.
struct RenamedField
{
    const char* className;
    const char* formerName;
    const char* currentName;
};
inline constexpr RenamedField kEngineRenamedFields[] = {
    {"Camera", "is ortho graphic", "orthographic"},
    {"Projector", "m_IsOrthoGraphic", "m_Orthographic"},
    {"Projector", "m_OrthoGraphicSize", "m_OrthographicSize"},
    {"RenderSettings", "m_Ambient", "m_AmbientLight"},
    {"SkinnedMeshRenderer", "m_LodMesh", "m_Mesh"},
    {"SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen"},
    {"MeshFilter", "m_LodMesh", "m_Mesh"},
    {"LineRenderer", "m_WorldSpace", "m_UseWorldSpace"},
    {"PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"},
    {"PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"},
    {"GUISkin", "customStyles", "m_CustomStyles"},
    {"MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier"},
    {"RectTransform", "m_Position", "m_AnchoredPosition"},
    {"Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics"},
    {"Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible"},
    {"AnimationClip", "m_UseCompression", "m_Compressed"},
    {"AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings"},
    {"AvatarConstant", "m_Skeleton", "m_AvatarSkeleton"},
    {"AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose"},
    {"ControllerConstant", "m_HumanLayerCount", "m_LayerCount"},
    {"ControllerConstant", "m_HumanLayerArray", "m_LayerArray"},
    {"StateConstant", "m_ID", "m_PathID"},
    {"Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks"},
    {"PhysicMaterial", "bouncyness", "bounciness"},
    {"PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"},
};

// Registers the rows of one class; its initialisation callback calls this.
void RegisterRenamedFieldsOfClass(const char* className);
