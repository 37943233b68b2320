#include "Runtime/Objects/PersistentManagerHooks.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Objects/PPtr.h"

namespace
{
PersistentManagerHooks g_Hooks = {};
} // namespace

void SetPersistentManagerHooks(const PersistentManagerHooks* hooks)
{
    g_Hooks = hooks != nullptr ? *hooks : PersistentManagerHooks{};
}

PersistentManagerHooks GetPersistentManagerHooks()
{
    return g_Hooks;
}

Object* PersistentLoadObject(int32_t instanceID)
{
    return g_Hooks.loadObject != nullptr ? g_Hooks.loadObject(instanceID) : nullptr;
}

Object* PersistentLoadObjectFromBackgroundThread(int32_t instanceID)
{
    return g_Hooks.loadObjectFromBackgroundThread != nullptr ? g_Hooks.loadObjectFromBackgroundThread(instanceID)
                                                             : nullptr;
}

bool PersistentIsObjectAvailable(int32_t instanceID)
{
    return g_Hooks.isObjectAvailable != nullptr && g_Hooks.isObjectAvailable(instanceID);
}

void PersistentMakeObjectUnpersistent(int32_t instanceID, int32_t destroying)
{
    if (g_Hooks.makeObjectUnpersistent != nullptr)
        g_Hooks.makeObjectUnpersistent(instanceID, destroying);
}

FileReference InstanceIDToFileReference(int32_t instanceID)
{
    if (g_Hooks.instanceIDToFileReference == nullptr)
        return FileReference{};
    return g_Hooks.instanceIDToFileReference(instanceID);
}

int32_t FileReferenceToInstanceID(FileReference reference)
{
    if (g_Hooks.fileReferenceToInstanceID == nullptr)
        return 0;
    return g_Hooks.fileReferenceToInstanceID(reference);
}

std::string DescribeObjectOrigin(int32_t instanceID)
{
    std::string path;
    int32_t pathID = 0;
    if (g_Hooks.instanceIDToPathAndLocalID != nullptr && g_Hooks.instanceIDToPathAndLocalID(instanceID, path, pathID))
        return FormatString("path ID %d of \"%s\"", pathID, path.c_str());
    return FormatString("instance ID %d", instanceID);
}
