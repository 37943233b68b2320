#pragma once
#include <cstdint>

// A remap functor: sees every reference of an object with the meta flags in force there and
// answers the instance ID to store.
class GenerateIDFunctor
{
public:
    virtual int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) = 0;
    virtual ~GenerateIDFunctor() = default;
};
