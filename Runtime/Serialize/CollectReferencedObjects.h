#pragma once
#include "Runtime/Serialize/GenerateIDFunctor.h"

#include <set>

class Object;

// Gathers the objects reachable through references in fields flagged kMetaFollowReferences,
// each visited once, so that cycles end.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(std::set<int32_t>& collected) : m_Collected(&collected) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    std::set<int32_t>* m_Collected;
};

// Fills the set with the object and everything it reaches; objects are loaded when needed.
void CollectReferencedObjects(Object& object, std::set<int32_t>& collected);
