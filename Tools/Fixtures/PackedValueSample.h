#pragma once
// One value of every kind the state packer carries, put through a packer in one fixed order:
// what the packer tests write and read back, and what the view fuzz driver reads from any bytes.
#include "Modules/Network/StatePacker.h"

#include <cstdint>

struct PackedValueSample
{
    float number = 0.0f;
    int32_t whole = 0;
    uint8_t byte = 0;
    bool flag = false;
    NetworkViewID viewID;
    uint8_t text[6] = {};
    Vector3f vector;
    Quaternionf rotation;

    void Serialize(StatePacker& packer)
    {
        packer.SerializeFloat(number, 1e-5f);
        packer.SerializeInt(whole);
        packer.SerializeByte(byte);
        packer.SerializeBool(flag);
        packer.SerializeViewID(viewID);
        packer.SerializeBytes(text, sizeof(text));
        packer.SerializeVector3(vector, 1e-5f);
        packer.SerializeQuaternion(rotation, 1e-4f);
    }
};
