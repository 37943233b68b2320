#pragma once

#include <cstdint>
#include <string>

class BitStream;

// The name of a network view on the wire: a scene ID (numbered per scene, qualified by the
// level prefix current when the scene was loaded) or an ID allocated at run time from a
// player's batches. The zero ID stands for none.
struct NetworkViewID
{
    static constexpr uint32_t kAllocated = 0;
    static constexpr uint32_t kScene = 1;
    // Largest values the compact form can carry.
    static constexpr uint32_t kMaxAllocatedID = (1u << 29) - 1;
    static constexpr uint32_t kMaxSceneID = (1u << 14) - 1;
    static constexpr uint32_t kMaxLevelPrefix = (1u << 15) - 1;

    uint32_t levelPrefix = 0;
    uint32_t m_ID = 0;
    uint32_t m_Type = kAllocated;

    static NetworkViewID Scene(uint32_t id, uint32_t prefix) { return {prefix, id, kScene}; }
    static NetworkViewID Allocated(uint32_t id) { return {0, id, kAllocated}; }

    bool IsScene() const { return m_Type == kScene; }
    bool IsZero() const { return levelPrefix == 0 && m_ID == 0 && m_Type == kAllocated; }
    bool operator==(const NetworkViewID& other) const = default;

    // The compact form: 16 bits for small IDs, 32 for large ones; an ID beyond what the form
    // can carry writes nothing (answered false).
    bool Write(BitStream& stream) const;
    // False, with the zero ID, when the stream holds no whole ID.
    bool Read(BitStream& stream);
    // "SceneID: %u Level Prefix: %u" or "AllocatedID: %u".
    std::string ToString() const;

    // As a view stores it: the level prefix belongs to the running session, not the file.
    static const char* GetTypeString() { return "NetworkViewID"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_Type, "m_Type");
    }
};
