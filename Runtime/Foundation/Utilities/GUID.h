#pragma once

#include <cstdint>
#include <string>

// 128 random bits, used to name temporary files.
struct GUID
{
    uint32_t data[4] = {};
};

void NewGUID(GUID& out);
// Four words of 8 lower-case hexadecimal digits each, every word written from its lowest
// 4 bits up (least significant digit first).
std::string GUIDToString(const GUID& guid);
