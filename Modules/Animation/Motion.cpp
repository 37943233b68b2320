#include "Modules/Animation/Motion.h"

#include "Runtime/Objects/MessageDefinition.h"

Motion::Motion(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_UserList(this, kMemDynamicArray)
{
}

Motion::~Motion()
{
    m_UserList.Clear();
}

void Motion::LinkUser(ObjectLinkList& userList)
{
    ObjectLinkList::LinkBoth(userList, m_UserList);
}

void Motion::NotifyUsers()
{
    m_UserList.SendMessageToAll(kOnDidModifyMotion);
}
