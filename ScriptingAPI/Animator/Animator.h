#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <cstdint>
#include <limits>

namespace KestoEngine
{
// The controller an animator plays, as scripts hold it.
struct RuntimeAnimatorController : Object
{
    LINTRA_OBJECT(RuntimeAnimatorController, Object)
    void ctor();
};

// The animator controls the game uses: parameters by name, playing a state, the name hash.
struct Animator : Behaviour
{
    LINTRA_OBJECT(Animator, Behaviour)
    void ctor();

    static int32_t StringToHash(lintra::String* name);
    void SetBool(lintra::String* name, bool value);
    void SetTrigger(lintra::String* name);
    void ResetTrigger(lintra::String* name);
    void Play(lintra::String* stateName, int32_t layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(int32_t stateNameHash, int32_t layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
    RuntimeAnimatorController* get_runtimeAnimatorController();

private:
    void SetBoolString(lintra::String* name, bool value);
    void SetTriggerString(lintra::String* name);
    void ResetTriggerString(lintra::String* name);
};

// A state of a layer as the engine reports it (24 bytes).
struct AnimatorStateInfo
{
    int32_t m_Name = 0;
    int32_t m_Path = 0;
    float m_NormalizedTime = 0.0f;
    float m_Length = 0.0f;
    int32_t m_Tag = 0;
    int32_t m_Loop = 0;

    // The short name or the full path.
    bool IsName(lintra::String* name) const;
    // The full path's hash.
    int32_t get_nameHash() const { return m_Path; }
    float get_normalizedTime() const { return m_NormalizedTime; }
    float get_length() const { return m_Length; }
    int32_t get_tagHash() const { return m_Tag; }
    bool IsTag(lintra::String* tag) const;
    bool get_loop() const { return m_Loop != 0; }
};
static_assert(sizeof(AnimatorStateInfo) == 24, "the engine writes the record at fixed offsets");

struct AnimatorTransitionInfo
{
    int32_t m_Name = 0;
    int32_t m_UserName = 0;
    float m_NormalizedTime = 0.0f;

    bool IsName(lintra::String* name) const;
    bool IsUserName(lintra::String* name) const;
    int32_t get_nameHash() const { return m_Name; }
    int32_t get_userNameHash() const { return m_UserName; }
    float get_normalizedTime() const { return m_NormalizedTime; }
};

// A clip an animator plays and its weight.
struct AnimationInfo
{
    int32_t m_ClipInstanceID = 0;
    float m_Weight = 0.0f;

    // Null for no clip.
    Object* get_clip() const;
    float get_weight() const { return m_Weight; }
    static Object* ClipInstanceToScriptingObject(int32_t instanceID);
};

struct HumanLimit
{
    Vector3 m_Min;
    Vector3 m_Max;
    Vector3 m_Center;
    float m_AxisLength = 0.0f;
    int32_t m_UseDefaultValues = 1;
};

struct HumanBone
{
    lintra::String* m_BoneName = nullptr;
    lintra::String* m_HumanName = nullptr;
    HumanLimit limit;

    lintra::String* get_boneName() const { return m_BoneName; }
    void set_boneName(lintra::String* value) { m_BoneName = value; }
    lintra::String* get_humanName() const { return m_HumanName; }
    void set_humanName(lintra::String* value) { m_HumanName = value; }
};

// A bone's rest pose in an avatar's description: the name and the local position, rotation and
// scale of its transform.
struct SkeletonBone
{
    lintra::String* name = nullptr;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    int32_t transformModified = 0;
};

void LinkAnimatorClasses();
} // namespace KestoEngine
