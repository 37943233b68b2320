#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The fixed set of engine classes: ID, base, name and abstract flag. These IDs are the
// class IDs of serialized files, so they never change. Which C++ type stands for an ID, and
// who registers it, is the business of the library that defines the class (ClassType.h);
// an ID no library defines yet is registered bare.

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

// The ID of the entry of that name, for code that names a class no library defines yet; a name
// the table lacks does not compile.
consteval int32_t ClassTableID(std::string_view name)
{
    for (const ClassTableEntry& entry : kClassTable)
    {
        if (name == entry.name)
            return entry.classID;
    }
    throw "no class of that name in the class table";
}
