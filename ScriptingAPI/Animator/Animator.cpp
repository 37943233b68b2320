#include "ScriptingAPI/Animator/Animator.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(RuntimeAnimatorController, "KestoEngine.dll", "KestoEngine", "RuntimeAnimatorController", Object, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()

LINTRA_CLASS(Animator, "KestoEngine.dll", "KestoEngine", "Animator", Behaviour, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(StringToHash, lintra::kMethodPublic)
    LINTRA_METHOD(SetBool, lintra::kMethodPublic)
    LINTRA_METHOD(SetTrigger, lintra::kMethodPublic)
    LINTRA_METHOD(ResetTrigger, lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Play, void (Self::*)(lintra::String*, int32_t, float), lintra::kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Play, void (Self::*)(int32_t, int32_t, float), lintra::kMethodPublic)
    LINTRA_METHOD(get_runtimeAnimatorController, lintra::kMethodPublic)
LINTRA_END()

LINTRA_STRUCT(AnimatorStateInfo, "KestoEngine.dll", "KestoEngine", "AnimatorStateInfo", lintra::kClassPublic)
    LINTRA_FIELD(m_Name, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Path, lintra::kFieldPrivate)
    LINTRA_FIELD(m_NormalizedTime, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Length, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Tag, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Loop, lintra::kFieldPrivate)
LINTRA_STRUCT_END()

LINTRA_STRUCT(AnimatorTransitionInfo, "KestoEngine.dll", "KestoEngine", "AnimatorTransitionInfo", lintra::kClassPublic)
    LINTRA_FIELD(m_Name, lintra::kFieldPrivate)
    LINTRA_FIELD(m_UserName, lintra::kFieldPrivate)
    LINTRA_FIELD(m_NormalizedTime, lintra::kFieldPrivate)
LINTRA_STRUCT_END()

LINTRA_STRUCT(AnimationInfo, "KestoEngine.dll", "KestoEngine", "AnimationInfo", lintra::kClassPublic)
    LINTRA_FIELD(m_ClipInstanceID, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Weight, lintra::kFieldPrivate)
LINTRA_STRUCT_END()

LINTRA_STRUCT(HumanLimit, "KestoEngine.dll", "KestoEngine", "HumanLimit", lintra::kClassPublic)
    LINTRA_FIELD(m_Min, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Max, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Center, lintra::kFieldPrivate)
    LINTRA_FIELD(m_AxisLength, lintra::kFieldPrivate)
    LINTRA_FIELD(m_UseDefaultValues, lintra::kFieldPrivate)
LINTRA_STRUCT_END()

LINTRA_STRUCT(HumanBone, "KestoEngine.dll", "KestoEngine", "HumanBone", lintra::kClassPublic)
    LINTRA_FIELD(m_BoneName, lintra::kFieldPrivate)
    LINTRA_FIELD(m_HumanName, lintra::kFieldPrivate)
    LINTRA_FIELD(limit, lintra::kFieldPublic)
LINTRA_STRUCT_END()

LINTRA_STRUCT(SkeletonBone, "KestoEngine.dll", "KestoEngine", "SkeletonBone", lintra::kClassPublic)
    LINTRA_FIELD(name, lintra::kFieldPublic)
    LINTRA_FIELD(position, lintra::kFieldPublic)
    LINTRA_FIELD(rotation, lintra::kFieldPublic)
    LINTRA_FIELD(scale, lintra::kFieldPublic)
    LINTRA_FIELD(transformModified, lintra::kFieldPublic)
LINTRA_STRUCT_END()
// clang-format on

void LinkAnimatorClasses()
{
}

void RuntimeAnimatorController::ctor()
{
    Object::ctor();
}

void Animator::ctor()
{
    Behaviour::ctor();
}

int32_t Animator::StringToHash(lintra::String* name)
{
    static int32_t (*s_Function)(lintra::String*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Animator::StringToHash(System.String)")(name);
}

void Animator::SetBool(lintra::String* name, bool value)
{
    SetBoolString(name, value);
}

void Animator::SetTrigger(lintra::String* name)
{
    SetTriggerString(name);
}

void Animator::ResetTrigger(lintra::String* name)
{
    ResetTriggerString(name);
}

void Animator::SetBoolString(lintra::String* name, bool value)
{
    static void (*s_Function)(Animator*, lintra::String*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Animator::SetBoolString(System.String,System.Boolean)")(this, name,
                                                                                                      value ? 1 : 0);
}

void Animator::SetTriggerString(lintra::String* name)
{
    static void (*s_Function)(Animator*, lintra::String*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Animator::SetTriggerString(System.String)")(this, name);
}

void Animator::ResetTriggerString(lintra::String* name)
{
    static void (*s_Function)(Animator*, lintra::String*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Animator::ResetTriggerString(System.String)")(this, name);
}

void Animator::Play(lintra::String* stateName, int32_t layer, float normalizedTime)
{
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int32_t stateNameHash, int32_t layer, float normalizedTime)
{
    static void (*s_Function)(Animator*, int32_t, int32_t, float) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Animator::Play(System.Int32,System.Int32,System.Single)")(
        this, stateNameHash, layer, normalizedTime);
}

RuntimeAnimatorController* Animator::get_runtimeAnimatorController()
{
    static RuntimeAnimatorController* (*s_Function)(Animator*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Animator::get_runtimeAnimatorController()")(this);
}

bool AnimatorStateInfo::IsName(lintra::String* name) const
{
    const int32_t hash = Animator::StringToHash(name);
    return hash == m_Name || hash == m_Path;
}

bool AnimatorStateInfo::IsTag(lintra::String* tag) const
{
    return Animator::StringToHash(tag) == m_Tag;
}

bool AnimatorTransitionInfo::IsName(lintra::String* name) const
{
    return Animator::StringToHash(name) == m_Name;
}

bool AnimatorTransitionInfo::IsUserName(lintra::String* name) const
{
    return Animator::StringToHash(name) == m_UserName;
}

Object* AnimationInfo::get_clip() const
{
    return m_ClipInstanceID != 0 ? ClipInstanceToScriptingObject(m_ClipInstanceID) : nullptr;
}

Object* AnimationInfo::ClipInstanceToScriptingObject(int32_t instanceID)
{
    static Object* (*s_Function)(int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.AnimationInfo::ClipInstanceToScriptingObject(System.Int32)")(
        instanceID);
}
} // namespace KestoEngine
