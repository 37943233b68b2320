#pragma once

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Pipeline.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/TextAsset.h"
#include "Platform/iOS/InputManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/ResourceManager.h"
#include "Runtime/Player/TimeManager.h"

#include <cstddef>
#include <cstdint>

// The fixed set of engine classes: ID, base, name and abstract flag. These IDs are the
// class IDs of serialized files, so they never change.
//
// Still bare: every class of the table except Object, EditorExtension, GameObject, Component,
// Transform, Behaviour, DelayedCallManager, the three manager bases, TagManager, NamedObject, Pipeline, MonoManager, TextAsset, MonoScript, MonoBehaviour and the player's settings managers
// (TimeManager, QualitySettings, PlayerSettings, BuildSettings, ResourceManager) and InputManager is registered
// with its true ID, name, base and abstract flag but has no members, callbacks or
// serialization of its own yet; it is created with the layout of its nearest real
// ancestor (BareClass below) and gets its members when its subsystem lands. The bare
// classes are:
// AudioManager (11), ParticleAnimator (12),
// EllipsoidParticleEmitter (15), Physics2DSettings (19), Camera
// (20), Material (21), MeshRenderer (23), Renderer (25), ParticleRenderer (26), Texture (27),
// Texture2D (28), SceneSettings (29), GraphicsSettings (30), MeshFilter (33), OcclusionPortal (41),
// Mesh (43), Skybox (45), Shader (48), Rigidbody2D (50),
// Collider2D (53), Rigidbody (54), PhysicsManager (55), Collider (56), Joint (57), CircleCollider2D
// (58), HingeJoint (59), PolygonCollider2D (60), BoxCollider2D (61), PhysicsMaterial2D (62),
// MeshCollider (64), BoxCollider (65), EdgeCollider2D (68), PolygonColliderBase2D (69), ComputeShader
// (72), AnimationClip (74), ConstantForce (75), WorldParticleCollider (76),
// AudioListener (81), AudioSource (82), AudioClip (83), RenderTexture (84), MeshParticleEmitter (87),
// ParticleEmitter (88), Cubemap (89), Avatar (90), AnimatorController (91), GUILayer (92),
// RuntimeAnimatorController (93), ScriptMapper (94), Animator (95), TrailRenderer (96),
// TextMesh (102), RenderSettings (104), Light (108), CGProgram (109),
// Animation (111), Texture3D (117),
// Projector (119), LineRenderer (120), Flare (121), Halo (122), LensFlare (123), FlareLayer (124),
// HaloLayer (125), NavMeshLayers (126), HaloManager (127), Font (128),
// GUITexture (131), GUIText (132), GUIElement (133), PhysicMaterial (134),
// SphereCollider (135), CapsuleCollider (136), SkinnedMeshRenderer (137), FixedJoint (138),
// RaycastCollider (140), AssetBundle (142), CharacterController (143),
// CharacterJoint (144), SpringJoint (145), WheelCollider (146), NetworkView
// (148), NetworkManager (149), ConfigurableJoint (153), TerrainCollider (154),
// MasterServerInterface (155), TerrainData (156), LightmapSettings (157), WebCamTexture (158),
// InteractiveCloth (160), ClothRenderer (161), SkinnedCloth (163), AudioReverbFilter (164),
// AudioHighPassFilter (165), AudioChorusFilter (166), AudioReverbZone (167), AudioEchoFilter (168),
// AudioLowPassFilter (169), AudioDistortionFilter (170), SparseTexture (171), AudioBehaviour (180),
// AudioFilter (181), WindZone (182), Cloth (183), SubstanceArchive (184), ProceduralMaterial (185),
// ProceduralTexture (186), OffMeshLink (191), OcclusionArea (192), Tree (193), NavMesh (194),
// NavMeshAgent (195), NavMeshSettings (196), LightProbes (197), ParticleSystem (198),
// ParticleSystemRenderer (199), LODGroup (205), Motion (207), NavMeshObstacle (208), SpriteRenderer
// (212), Sprite (213), LightProbeGroup (220), AnimatorOverrideController (221), CanvasRenderer (222),
// Canvas (223), RectTransform (224), CanvasGroup (225), AnchoredJoint2D (229), Joint2D (230),
// SpringJoint2D (231), DistanceJoint2D (232), HingeJoint2D (233), SliderJoint2D (234), WheelJoint2D
// (235)
//
// When a class lands: define it with the same static members BareClass has (kClassID,
// kBaseClassID, kClassName, kIsAbstract, Base), add its ClassType specialisation below,
// remove its alias from BareClasses.h and its name from the list above.

// The group whose registration adds the class: the core list or one engine module.
enum class ClassModule : uint8_t
{
    Core,
    Navigation,
    Animation,
    Physics,
    Terrain,
    Physics2D,
    Audio,
    UI,
};

struct ClassTableEntry
{
    int32_t classID;
    // -1 for Object only.
    int32_t baseClassID;
    const char* name;
    bool isAbstract;
    ClassModule module;
};

inline constexpr ClassTableEntry kClassTable[] = {
    {0, -1, "Object", true, ClassModule::Core},
    {1, 18, "GameObject", false, ClassModule::Core},
    {2, 18, "Component", false, ClassModule::Core},
    {3, 9, "LevelGameManager", true, ClassModule::Core},
    {4, 2, "Transform", false, ClassModule::Core},
    {5, 6, "TimeManager", false, ClassModule::Core},
    {6, 9, "GlobalGameManager", true, ClassModule::Core},
    {8, 2, "Behaviour", true, ClassModule::Core},
    {9, 0, "GameManager", true, ClassModule::Core},
    {11, 6, "AudioManager", false, ClassModule::Audio},
    {12, 2, "ParticleAnimator", false, ClassModule::Core},
    {13, 6, "InputManager", false, ClassModule::Core},
    {15, 88, "EllipsoidParticleEmitter", false, ClassModule::Core},
    {17, 2, "Pipeline", false, ClassModule::Core},
    {18, 0, "EditorExtension", false, ClassModule::Core},
    {19, 6, "Physics2DSettings", false, ClassModule::Physics2D},
    {20, 8, "Camera", false, ClassModule::Core},
    {21, 130, "Material", false, ClassModule::Core},
    {23, 25, "MeshRenderer", false, ClassModule::Core},
    {25, 2, "Renderer", true, ClassModule::Core},
    {26, 25, "ParticleRenderer", false, ClassModule::Core},
    {27, 130, "Texture", true, ClassModule::Core},
    {28, 27, "Texture2D", false, ClassModule::Core},
    {29, 3, "SceneSettings", false, ClassModule::Core},
    {30, 6, "GraphicsSettings", false, ClassModule::Core},
    {33, 2, "MeshFilter", false, ClassModule::Core},
    {41, 2, "OcclusionPortal", false, ClassModule::Core},
    {43, 130, "Mesh", false, ClassModule::Core},
    {45, 8, "Skybox", false, ClassModule::Core},
    {47, 6, "QualitySettings", false, ClassModule::Core},
    {48, 49, "Shader", false, ClassModule::Core},
    {49, 130, "TextAsset", false, ClassModule::Core},
    {50, 2, "Rigidbody2D", false, ClassModule::Physics2D},
    {53, 8, "Collider2D", true, ClassModule::Physics2D},
    {54, 2, "Rigidbody", false, ClassModule::Physics},
    {55, 6, "PhysicsManager", false, ClassModule::Physics},
    {56, 2, "Collider", true, ClassModule::Physics},
    {57, 2, "Joint", true, ClassModule::Physics},
    {58, 53, "CircleCollider2D", false, ClassModule::Physics2D},
    {59, 57, "HingeJoint", false, ClassModule::Physics},
    {60, 69, "PolygonCollider2D", false, ClassModule::Physics2D},
    {61, 53, "BoxCollider2D", false, ClassModule::Physics2D},
    {62, 130, "PhysicsMaterial2D", false, ClassModule::Physics2D},
    {64, 56, "MeshCollider", false, ClassModule::Physics},
    {65, 56, "BoxCollider", false, ClassModule::Physics},
    {68, 53, "EdgeCollider2D", false, ClassModule::Physics2D},
    {69, 53, "PolygonColliderBase2D", true, ClassModule::Physics2D},
    {72, 130, "ComputeShader", false, ClassModule::Core},
    {74, 207, "AnimationClip", false, ClassModule::Animation},
    {75, 8, "ConstantForce", false, ClassModule::Physics},
    {76, 2, "WorldParticleCollider", false, ClassModule::Core},
    {78, 6, "TagManager", false, ClassModule::Core},
    {81, 180, "AudioListener", false, ClassModule::Audio},
    {82, 180, "AudioSource", false, ClassModule::Audio},
    {83, 130, "AudioClip", false, ClassModule::Audio},
    {84, 27, "RenderTexture", false, ClassModule::Core},
    {87, 88, "MeshParticleEmitter", false, ClassModule::Core},
    {88, 2, "ParticleEmitter", true, ClassModule::Core},
    {89, 28, "Cubemap", false, ClassModule::Core},
    {90, 130, "Avatar", false, ClassModule::Animation},
    {91, 93, "AnimatorController", false, ClassModule::Animation},
    {92, 8, "GUILayer", false, ClassModule::Core},
    {93, 130, "RuntimeAnimatorController", true, ClassModule::Animation},
    {94, 6, "ScriptMapper", false, ClassModule::Core},
    {95, 8, "Animator", false, ClassModule::Animation},
    {96, 25, "TrailRenderer", false, ClassModule::Core},
    {98, 6, "DelayedCallManager", false, ClassModule::Core},
    {102, 2, "TextMesh", false, ClassModule::Core},
    {104, 3, "RenderSettings", false, ClassModule::Core},
    {108, 8, "Light", false, ClassModule::Core},
    {109, 49, "CGProgram", false, ClassModule::Core},
    {111, 8, "Animation", false, ClassModule::Animation},
    {114, 8, "MonoBehaviour", false, ClassModule::Core},
    {115, 49, "MonoScript", false, ClassModule::Core},
    {116, 6, "MonoManager", false, ClassModule::Core},
    {117, 27, "Texture3D", false, ClassModule::Core},
    {119, 8, "Projector", false, ClassModule::Core},
    {120, 25, "LineRenderer", false, ClassModule::Core},
    {121, 130, "Flare", false, ClassModule::Core},
    {122, 8, "Halo", false, ClassModule::Core},
    {123, 8, "LensFlare", false, ClassModule::Core},
    {124, 8, "FlareLayer", false, ClassModule::Core},
    {125, 8, "HaloLayer", false, ClassModule::Core},
    {126, 6, "NavMeshLayers", false, ClassModule::Navigation},
    {127, 3, "HaloManager", false, ClassModule::Core},
    {128, 130, "Font", false, ClassModule::Core},
    {129, 6, "PlayerSettings", false, ClassModule::Core},
    {130, 18, "NamedObject", true, ClassModule::Core},
    {131, 133, "GUITexture", false, ClassModule::Core},
    {132, 133, "GUIText", false, ClassModule::Core},
    {133, 8, "GUIElement", true, ClassModule::Core},
    {134, 130, "PhysicMaterial", false, ClassModule::Physics},
    {135, 56, "SphereCollider", false, ClassModule::Physics},
    {136, 56, "CapsuleCollider", false, ClassModule::Physics},
    {137, 25, "SkinnedMeshRenderer", false, ClassModule::Core},
    {138, 57, "FixedJoint", false, ClassModule::Physics},
    {140, 56, "RaycastCollider", false, ClassModule::Physics},
    {141, 6, "BuildSettings", false, ClassModule::Core},
    {142, 130, "AssetBundle", false, ClassModule::Core},
    {143, 56, "CharacterController", false, ClassModule::Physics},
    {144, 57, "CharacterJoint", false, ClassModule::Physics},
    {145, 57, "SpringJoint", false, ClassModule::Physics},
    {146, 56, "WheelCollider", false, ClassModule::Physics},
    {147, 6, "ResourceManager", false, ClassModule::Core},
    {148, 8, "NetworkView", false, ClassModule::Core},
    {149, 6, "NetworkManager", false, ClassModule::Core},
    {150, 130, "PreloadData", false, ClassModule::Core},
    {153, 57, "ConfigurableJoint", false, ClassModule::Physics},
    {154, 56, "TerrainCollider", false, ClassModule::Terrain},
    {155, 6, "MasterServerInterface", false, ClassModule::Core},
    {156, 130, "TerrainData", false, ClassModule::Terrain},
    {157, 3, "LightmapSettings", false, ClassModule::Core},
    {158, 27, "WebCamTexture", false, ClassModule::Audio},
    {160, 183, "InteractiveCloth", false, ClassModule::Physics},
    {161, 25, "ClothRenderer", false, ClassModule::Physics},
    {163, 183, "SkinnedCloth", false, ClassModule::Physics},
    {164, 181, "AudioReverbFilter", false, ClassModule::Audio},
    {165, 181, "AudioHighPassFilter", false, ClassModule::Audio},
    {166, 181, "AudioChorusFilter", false, ClassModule::Audio},
    {167, 8, "AudioReverbZone", false, ClassModule::Audio},
    {168, 181, "AudioEchoFilter", false, ClassModule::Audio},
    {169, 181, "AudioLowPassFilter", false, ClassModule::Audio},
    {170, 181, "AudioDistortionFilter", false, ClassModule::Audio},
    {171, 27, "SparseTexture", false, ClassModule::Core},
    {180, 8, "AudioBehaviour", true, ClassModule::Audio},
    {181, 8, "AudioFilter", true, ClassModule::Audio},
    {182, 8, "WindZone", false, ClassModule::Core},
    {183, 8, "Cloth", true, ClassModule::Physics},
    {184, 130, "SubstanceArchive", false, ClassModule::Core},
    {185, 21, "ProceduralMaterial", false, ClassModule::Core},
    {186, 27, "ProceduralTexture", false, ClassModule::Core},
    {191, 8, "OffMeshLink", false, ClassModule::Navigation},
    {192, 2, "OcclusionArea", false, ClassModule::Core},
    {193, 2, "Tree", false, ClassModule::Terrain},
    {194, 130, "NavMesh", false, ClassModule::Navigation},
    {195, 8, "NavMeshAgent", false, ClassModule::Navigation},
    {196, 3, "NavMeshSettings", false, ClassModule::Navigation},
    {197, 130, "LightProbes", false, ClassModule::Core},
    {198, 2, "ParticleSystem", false, ClassModule::Core},
    {199, 25, "ParticleSystemRenderer", false, ClassModule::Core},
    {205, 2, "LODGroup", false, ClassModule::Core},
    {207, 130, "Motion", true, ClassModule::Animation},
    {208, 8, "NavMeshObstacle", false, ClassModule::Navigation},
    {212, 25, "SpriteRenderer", false, ClassModule::Core},
    {213, 130, "Sprite", false, ClassModule::Core},
    {220, 8, "LightProbeGroup", false, ClassModule::Core},
    {221, 93, "AnimatorOverrideController", false, ClassModule::Animation},
    {222, 2, "CanvasRenderer", false, ClassModule::UI},
    {223, 8, "Canvas", false, ClassModule::UI},
    {224, 4, "RectTransform", false, ClassModule::UI},
    {225, 8, "CanvasGroup", false, ClassModule::UI},
    {229, 230, "AnchoredJoint2D", true, ClassModule::Physics2D},
    {230, 8, "Joint2D", true, ClassModule::Physics2D},
    {231, 229, "SpringJoint2D", false, ClassModule::Physics2D},
    {232, 229, "DistanceJoint2D", false, ClassModule::Physics2D},
    {233, 229, "HingeJoint2D", false, ClassModule::Physics2D},
    {234, 229, "SliderJoint2D", false, ClassModule::Physics2D},
    {235, 229, "WheelJoint2D", false, ClassModule::Physics2D},
};

inline constexpr size_t kClassTableSize = sizeof(kClassTable) / sizeof(kClassTable[0]);
static_assert(kClassTableSize == 158);

constexpr const ClassTableEntry* FindClassTableEntry(int32_t classID)
{
    for (const ClassTableEntry& entry : kClassTable)
    {
        if (entry.classID == classID)
            return &entry;
    }
    return nullptr;
}

// The C++ type that stands for a class ID: the real class once it exists, else BareClass.
template <int32_t ID>
struct ClassType;

template <int32_t ID>
class BareClass : public ClassType<FindClassTableEntry(ID)->baseClassID>::type
{
public:
    using Base = typename ClassType<FindClassTableEntry(ID)->baseClassID>::type;
    static constexpr int32_t kClassID = ID;
    static constexpr int32_t kBaseClassID = FindClassTableEntry(ID)->baseClassID;
    static constexpr const char* kClassName = FindClassTableEntry(ID)->name;
    static constexpr bool kIsAbstract = FindClassTableEntry(ID)->isAbstract;

    BareClass(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}

    int32_t GetClassID() const override { return ID; }
};

template <int32_t ID>
struct ClassType
{
    using type = BareClass<ID>;
};

template <>
struct ClassType<0>
{
    using type = Object;
};

template <>
struct ClassType<18>
{
    using type = EditorExtension;
};

template <>
struct ClassType<1>
{
    using type = GameObject;
};

template <>
struct ClassType<2>
{
    using type = Component;
};

template <>
struct ClassType<98>
{
    using type = DelayedCallManager;
};

template <>
struct ClassType<8>
{
    using type = Behaviour;
};

template <>
struct ClassType<4>
{
    using type = Transform;
};

template <>
struct ClassType<3>
{
    using type = LevelGameManager;
};

template <>
struct ClassType<6>
{
    using type = GlobalGameManager;
};

template <>
struct ClassType<9>
{
    using type = GameManager;
};

template <>
struct ClassType<78>
{
    using type = TagManager;
};

template <>
struct ClassType<130>
{
    using type = NamedObject;
};

template <>
struct ClassType<5>
{
    using type = TimeManager;
};

template <>
struct ClassType<47>
{
    using type = QualitySettings;
};

template <>
struct ClassType<129>
{
    using type = PlayerSettings;
};

template <>
struct ClassType<141>
{
    using type = BuildSettings;
};

template <>
struct ClassType<17>
{
    using type = Pipeline;
};

template <>
struct ClassType<13>
{
    using type = InputManager;
};

template <>
struct ClassType<150>
{
    using type = PreloadData;
};

template <>
struct ClassType<147>
{
    using type = ResourceManager;
};

template <>
struct ClassType<49>
{
    using type = TextAsset;
};

template <>
struct ClassType<114>
{
    using type = MonoBehaviour;
};

template <>
struct ClassType<115>
{
    using type = MonoScript;
};

// Defined by the script runtime (Runtime/Mono/MonoManager.h, which needs this table itself);
// ClassTable.cpp includes it.
class MonoManager;
template <>
struct ClassType<116>
{
    using type = MonoManager;
};

// Adds the class-callback entries of the core classes, then the modules' classes.
void RegisterAllClasses();
// Adds the class-callback entries of one group.
void RegisterClassesOfModule(ClassModule module);
