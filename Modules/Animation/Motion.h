#pragma once
// The base of everything an animator state can play. Animator controllers link their lists to
// a motion's user list and hear "OnDidModifyMotion" whenever the motion changes.

#include "Modules/Animation/ObjectLinkList.h"
#include "Runtime/Objects/NamedObject.h"

class Motion : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 207;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "Motion";
    static constexpr bool kIsAbstract = true;

    Motion(MemoryLabel label, ObjectCreationMode mode);
    ~Motion() override;

    int32_t GetClassID() const override { return kClassID; }

    // Links the caller's list and this motion's user list both ways.
    virtual void LinkUser(ObjectLinkList& userList);
    // "OnDidModifyMotion" to every user.
    void NotifyUsers();
    ObjectLinkList& GetUserList() { return m_UserList; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
    }

private:
    ObjectLinkList m_UserList;
};
