#pragma once

#include <cstdint>
#include <string>

// The seam through which the object model reaches the PersistentManager, which lives in the
// serialization library above it. The PersistentManager installs its functions when it is
// created; until then nothing is stored in files: loads answer null, availability false,
// and file references are the null reference.

class Object;

struct FileReference
{
    int32_t fileID = 0;
    int32_t pathID = 0;
};

struct PersistentManagerHooks
{
    Object* (*loadObject)(int32_t instanceID);
    Object* (*loadObjectFromBackgroundThread)(int32_t instanceID);
    bool (*isObjectAvailable)(int32_t instanceID);
    // (instance ID, whether the object is being destroyed)
    void (*makeObjectUnpersistent)(int32_t instanceID, int32_t destroying);
    FileReference (*instanceIDToFileReference)(int32_t instanceID);
    int32_t (*fileReferenceToInstanceID)(FileReference reference);
    // The file path and path ID an instance ID is stored under; false for objects of no file.
    bool (*instanceIDToPathAndLocalID)(int32_t instanceID, std::string& path, int32_t& pathID);
};

// Installs the functions (null uninstalls). The table is copied.
void SetPersistentManagerHooks(const PersistentManagerHooks* hooks);
// The installed functions, so that a caller that replaces them for a while can put them back.
PersistentManagerHooks GetPersistentManagerHooks();

Object* PersistentLoadObject(int32_t instanceID);
Object* PersistentLoadObjectFromBackgroundThread(int32_t instanceID);
bool PersistentIsObjectAvailable(int32_t instanceID);
void PersistentMakeObjectUnpersistent(int32_t instanceID, int32_t destroying);
// "path ID 5 of \"level0\"" for objects of a file, "instance ID -12" for the others; for messages.
std::string DescribeObjectOrigin(int32_t instanceID);
