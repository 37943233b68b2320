#pragma once
// A small scene written with the engine's writer: game object "Root" (path ID 1) with its
// transform (2), and its child "Arm" (3) with its transform (4). Shared by the tests and the
// data tool.
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

inline std::vector<uint8_t> WriteSampleScene(int32_t version = kSerializedFileVersion, bool bigEndian = false)
{
    GameObject root(kMemBaseObject, ObjectCreationMode::Default);
    Transform rootTransform(kMemBaseObject, ObjectCreationMode::Default);
    GameObject arm(kMemBaseObject, ObjectCreationMode::Default);
    Transform armTransform(kMemBaseObject, ObjectCreationMode::Default);
    // Stand-in IDs: the writer only needs them to tell the objects apart.
    root.SetInstanceID(-2001);
    rootTransform.SetInstanceID(-2003);
    arm.SetInstanceID(-2005);
    armTransform.SetInstanceID(-2007);
    // As assets they are never active in a hierarchy, so setting the flags awakens nothing.
    for (Object* object : std::initializer_list<Object*>{&root, &rootTransform, &arm, &armTransform})
        object->SetPersistent(true);

    root.SetName("Root");
    root.SetLayer(5);
    root.SetTag(2);
    root.SetActive(true);
    root.AddComponentEntry(&rootTransform);
    rootTransform.Reset();
    rootTransform.SetLocalTRS(Vector3f(1.0f, 2.0f, 3.0f), Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f),
                              Vector3f(2.0f, 2.0f, 2.0f));
    arm.SetName("Arm");
    arm.AddComponentEntry(&armTransform);
    armTransform.Reset();
    armTransform.SetLocalPosition(Vector3f(0.0f, 1.5f, 0.0f));
    armTransform.SetParent(&rootTransform, kDisableTransformMessages);
    arm.SetActive(true);

    SerializedFileWriter writer;
    writer.GetLayout().version = version;
    writer.GetLayout().bigEndian = bigEndian;
    writer.AddObject(1, root);
    writer.AddObject(2, rootTransform);
    writer.AddObject(3, arm);
    writer.AddObject(4, armTransform);
    std::vector<uint8_t> bytes = writer.Write();
    // The stack objects must not leave links behind in each other.
    armTransform.SetParentLinkInternal(nullptr);
    rootTransform.ClearChildEntries();
    return bytes;
}
