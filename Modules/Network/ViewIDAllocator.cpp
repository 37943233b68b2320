#include "Modules/Network/ViewIDAllocator.h"

#include <algorithm>

void ViewIDAllocator::Reset(uint32_t batchSize, uint32_t minimumAvailable, int32_t serverPlayerID,
                            int32_t ownPlayerID)
{
    m_BatchOwners.clear();
    m_OwnBatches.clear();
    m_FreeRanges.clear();
    m_BatchSize = batchSize;
    m_MinimumAvailable = std::max(1u, minimumAvailable);
    m_ServerPlayerID = serverPlayerID;
    m_OwnPlayerID = ownPlayerID;
    m_OutstandingRequests = 0;
}

uint32_t ViewIDAllocator::AllocateBatch(int32_t playerID)
{
    m_BatchOwners.push_back(playerID);
    return static_cast<uint32_t>(m_BatchOwners.size() - 1);
}

void ViewIDAllocator::AddBatch(uint32_t batchIndex)
{
    m_OwnBatches.push_back(batchIndex);
    m_FreeRanges.emplace_back(batchIndex * m_BatchSize, m_BatchSize);
}

int32_t ViewIDAllocator::FindOwner(const NetworkViewID& viewID) const
{
    if (viewID.IsScene())
        return m_ServerPlayerID;
    const uint32_t batch = m_BatchSize == 0 ? 0 : viewID.m_ID / m_BatchSize;
    // The server's allocator records every batch's owner (its own batches among them); a
    // client's knows only its own.
    if (!m_BatchOwners.empty() || m_OwnBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
    return std::find(m_OwnBatches.begin(), m_OwnBatches.end(), batch) != m_OwnBatches.end() ? m_OwnPlayerID
                                                                                              : m_ServerPlayerID;
}

NetworkViewID ViewIDAllocator::AllocateViewID()
{
    while (!m_FreeRanges.empty() && m_FreeRanges.front().second == 0)
        m_FreeRanges.erase(m_FreeRanges.begin());
    if (m_FreeRanges.empty())
        return NetworkViewID();
    auto& range = m_FreeRanges.front();
    const uint32_t id = range.first++;
    --range.second;
    return NetworkViewID::Allocated(id);
}

uint32_t ViewIDAllocator::GetAvailableCount() const
{
    uint32_t count = 0;
    for (const auto& range : m_FreeRanges)
        count += range.second;
    return count;
}

uint32_t ViewIDAllocator::RequestBatchesNeeded()
{
    if (m_BatchSize == 0)
        return 0;
    const uint32_t coming = GetAvailableCount() + m_OutstandingRequests * m_BatchSize;
    if (coming >= m_MinimumAvailable)
        return 0;
    const uint32_t needed = (m_MinimumAvailable - coming + m_BatchSize - 1) / m_BatchSize;
    m_OutstandingRequests += needed;
    return needed;
}
