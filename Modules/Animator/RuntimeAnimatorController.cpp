#include "Modules/Animator/RuntimeAnimatorController.h"

#include "Runtime/Objects/MessageDefinition.h"

RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_UserList(this, kMemDynamicArray), m_ClipDependencies(this, kMemDynamicArray)
{
}

RuntimeAnimatorController::~RuntimeAnimatorController()
{
    ReleaseUsers();
}

void RuntimeAnimatorController::ReleaseUsers()
{
    if (!m_UserList.empty())
        NotifyUsers(kOnDidModifyAnimatorController);
    m_UserList.Clear();
    m_ClipDependencies.Clear();
}

void RuntimeAnimatorController::NotifyUsers(const MessageDefinition& message)
{
    m_UserList.SendMessageToAll(message);
}

void RuntimeAnimatorController::RegisterClipDependencies()
{
    m_ClipDependencies.Clear();
    for (const PPtr<AnimationClip>& reference : GetLinkedClips())
        if (AnimationClip* clip = FindLoadedObjectOfClass<AnimationClip>(reference.GetInstanceID()))
            clip->LinkUser(m_ClipDependencies);
}
