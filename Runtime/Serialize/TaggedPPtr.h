#pragma once
#include "Runtime/Objects/TaggedObjectRef.h"

// A tagged reference that names the class it expects, so that it serializes as "PPtr<T>".
// Same layout as TaggedObjectRef; T is not checked.
template <class T>
class TaggedPPtr : public TaggedObjectRef
{
public:
    TaggedPPtr() = default;
    explicit TaggedPPtr(const TaggedObjectRef& reference) : TaggedObjectRef(reference) {}
};
