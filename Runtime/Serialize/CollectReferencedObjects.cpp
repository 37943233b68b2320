#include "Runtime/Serialize/CollectReferencedObjects.h"

#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/PPtrRemapper.h"

int32_t IDCollectorFunctor::GenerateInstanceID(int32_t instanceID, uint32_t metaFlags)
{
    if ((metaFlags & kMetaFollowReferences) == 0)
        return instanceID;
    Object* object = DereferenceInstanceID(instanceID);
    if (object != nullptr && m_Collected->insert(instanceID).second)
    {
        PPtrRemapper remapper(kTransferNoFlags, false, *this);
        object->VirtualTransferRemap(remapper);
    }
    return instanceID;
}

void CollectReferencedObjects(Object& object, std::set<int32_t>& collected)
{
    IDCollectorFunctor collector(collected);
    collector.GenerateInstanceID(object.GetInstanceID(), kMetaFollowReferences);
}
