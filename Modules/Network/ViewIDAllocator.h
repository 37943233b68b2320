#pragma once

#include "Modules/Network/NetworkViewID.h"

#include <cstdint>
#include <utility>
#include <vector>

// The numbering of run-time view IDs in batches. The server owns the numbering and records the
// player each batch went to; a client keeps the batches it was given and hands out single IDs
// from them, asking for another batch before it runs short.
class ViewIDAllocator
{
public:
    static constexpr uint32_t kDefaultBatchSize = 50;
    static constexpr uint32_t kDefaultMinimumAvailable = 100;

    void Reset(uint32_t batchSize, uint32_t minimumAvailable, int32_t serverPlayerID, int32_t ownPlayerID);
    // The index of a new batch owned by the player (server side).
    uint32_t AllocateBatch(int32_t playerID);
    // A batch this host was given: its IDs become free.
    void AddBatch(uint32_t batchIndex);
    int32_t FindOwner(const NetworkViewID& viewID) const;

    // The next free ID, or the zero ID when none is left.
    NetworkViewID AllocateViewID();
    // How many batches to ask for now so that the minimum stays available once they arrive;
    // counted as outstanding.
    uint32_t RequestBatchesNeeded();
    void BatchRequestAnswered() { m_OutstandingRequests -= m_OutstandingRequests > 0 ? 1 : 0; }

    uint32_t GetBatchSize() const { return m_BatchSize; }
    uint32_t GetMinimumAvailable() const { return m_MinimumAvailable; }
    // Batches a new client gets with its initialisation answer.
    uint32_t InitialBatchCount() const { return m_BatchSize == 0 ? 1 : (m_MinimumAvailable - 1) / m_BatchSize + 1; }
    uint32_t GetAvailableCount() const;
    uint32_t GetOutstandingRequests() const { return m_OutstandingRequests; }
    const std::vector<uint32_t>& GetOwnBatches() const { return m_OwnBatches; }

private:
    std::vector<int32_t> m_BatchOwners;
    std::vector<uint32_t> m_OwnBatches;
    // (first ID, count) of the IDs not handed out yet.
    std::vector<std::pair<uint32_t, uint32_t>> m_FreeRanges;
    uint32_t m_BatchSize = kDefaultBatchSize;
    uint32_t m_MinimumAvailable = kDefaultMinimumAvailable;
    uint32_t m_OutstandingRequests = 0;
    int32_t m_OwnPlayerID = -1;
    int32_t m_ServerPlayerID = 0;
};
