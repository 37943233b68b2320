#pragma once
// What an animator plays: the abstract controller whose constant, clip bindings, clip list and
// names every controller asset provides. Animators and override controllers link into its user
// list and hear "OnDidModifyAnimatorController" when it changes or goes; it links itself as a
// user of the clips it plays, so their changes reach it.

#include "Modules/Animation/ObjectLinkList.h"
#include "Modules/Animator/AnimatorAssetTransfer.h"
#include "Modules/Animator/ControllerClipBindings.h"
#include "Modules/Animator/Kinetra/ControllerConstant.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <string>

class RuntimeAnimatorController : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 93;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "RuntimeAnimatorController";
    static constexpr bool kIsAbstract = true;

    RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode);
    ~RuntimeAnimatorController() override;

    int32_t GetClassID() const override { return kClassID; }

    virtual const kinetra::ControllerConstant* GetControllerConstant() = 0;
    virtual ControllerClipBindings* GetClipBindingSet() = 0;
    // The clip played for each of the controller's clip indices.
    virtual AnimationClipList GetAnimationClipList() = 0;
    virtual std::string NameForID(uint32_t id) = 0;
    // Empties the dependency list, then links it with the user list of every loaded clip of
    // GetLinkedClips.
    virtual void RegisterClipDependencies();
    virtual AnimationClipList GetLinkedClips() = 0;

    // The message to every user, the one linked last first.
    void NotifyUsers(const MessageDefinition& message);
    ObjectLinkList& GetUserList() { return m_UserList; }
    ObjectLinkList& GetClipDependencyList() { return m_ClipDependencies; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
    }

protected:
    // Tells the users the controller is going (while what they took from it still exists) and
    // empties both lists; the destructors of the controllers call it before freeing anything.
    void ReleaseUsers();

private:
    ObjectLinkList m_UserList;
    ObjectLinkList m_ClipDependencies;
};
