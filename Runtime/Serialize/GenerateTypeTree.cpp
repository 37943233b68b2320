#include "Runtime/Serialize/GenerateTypeTree.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags)
{
    tree = TypeTree();
    const ClassRecord* record = ClassRegistry::FindClass(object.GetRegisteredClassID());
    const int32_t size = record != nullptr ? record->instanceSize : 0;
    TypeTreeBuilder builder(tree, flags, &object, size);
    object.VirtualTransferTypeTree(builder);
}
