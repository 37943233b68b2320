#pragma once

#include <cstdint>

// Interned shader property names: a name becomes a 32-bit ID once and is compared as an
// integer afterwards. Built-in vector, matrix and texture names map into their own ranges
// (base plus the index in the built-in list); every other name gets the next interned ID.
struct FastPropertyName
{
    static constexpr int32_t kInvalid = -1;
    static constexpr int32_t kBuiltinVectorBase = 0x40000000;
    static constexpr int32_t kBuiltinMatrixBase = static_cast<int32_t>(0x80000000u);
    static constexpr int32_t kBuiltinTextureBase = static_cast<int32_t>(0xC0000000u);
    static constexpr uint32_t kBuiltinKindMask = 0xC0000000u;
    static constexpr uint32_t kBuiltinIndexMask = 0x3FFFFFFFu;

    // -1 for a null or empty name.
    static int32_t FromString(const char* name);
    // The text of an ID; null for an ID that was never made.
    static const char* GetName(int32_t id);

    static constexpr bool IsBuiltin(int32_t id) { return id != kInvalid && (static_cast<uint32_t>(id) & kBuiltinKindMask) != 0; }
    static constexpr bool IsBuiltinVector(int32_t id) { return (static_cast<uint32_t>(id) & kBuiltinKindMask) == 0x40000000u; }
    static constexpr bool IsBuiltinMatrix(int32_t id) { return id != kInvalid && (static_cast<uint32_t>(id) & kBuiltinKindMask) == 0x80000000u; }
    static constexpr bool IsBuiltinTexture(int32_t id) { return id != kInvalid && (static_cast<uint32_t>(id) & kBuiltinKindMask) == 0xC0000000u; }
    static constexpr int BuiltinIndex(int32_t id) { return static_cast<int>(static_cast<uint32_t>(id) & kBuiltinIndexMask); }
};

// The name hash of property and attribute names: CRC-32 of the name's bytes.
uint32_t ComputePropertyNameHash(const char* name);
// The registered property whose name hash, under the mask, equals the value; -1 when none.
int32_t FindPropertyIDByNameHash(uint32_t hash, uint32_t mask = 0xFFFFFFFFu);

// Frees the interned names together with the built-in name lists; the next lookup starts a
// fresh table with IDs from 0.
void CleanupPropertyNames();
