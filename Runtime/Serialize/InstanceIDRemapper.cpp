#include "Runtime/Serialize/InstanceIDRemapper.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ObjectRegistry.h"

#include <climits>

namespace
{
void ReportUnmappableLocalID(int32_t fileIndex, int64_t localID)
{
    const std::string message = FormatString(
        "Local ID %lld of file %d can not be given an instance ID. The file is corrupted; the object is skipped.",
        static_cast<long long>(localID), fileIndex);
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0);
}
} // namespace

int32_t InstanceIDRemapper::LocalToInstanceID(const SerializedObjectIdentifier& identifier)
{
    if (identifier.fileIndex == -1)
        return 0;
    if (m_PreallocatedFileIndex != -1 && m_PreallocatedFileIndex == identifier.fileIndex)
        return PreallocatedInstanceID(identifier.localIdentifierInFile);

    const auto found = m_LocalToInstance.find(identifier);
    if (found != m_LocalToInstance.end())
        return found->second;

    if (m_HighestMappedInstanceID > INT_MAX - 2)
    {
        ReportUnmappableLocalID(identifier.fileIndex, identifier.localIdentifierInFile);
        return 0;
    }
    m_HighestMappedInstanceID += 2;
    m_LocalToInstance.emplace(identifier, m_HighestMappedInstanceID);
    m_InstanceToLocal.emplace(m_HighestMappedInstanceID, identifier);
    return m_HighestMappedInstanceID;
}

bool InstanceIDRemapper::InstanceIDToLocal(int32_t instanceID, SerializedObjectIdentifier& identifier) const
{
    if (m_PreallocatedFileIndex != -1 && instanceID >= m_PreallocatedFirstID && instanceID <= m_PreallocatedLastID)
    {
        identifier = SerializedObjectIdentifier{m_PreallocatedFileIndex, (instanceID - m_PreallocatedFirstID) / 2};
        return true;
    }
    const auto found = m_InstanceToLocal.find(instanceID);
    if (found != m_InstanceToLocal.end())
    {
        identifier = found->second;
        return true;
    }
    identifier = SerializedObjectIdentifier{-1, 0};
    return false;
}

void InstanceIDRemapper::RemoveFile(int32_t fileIndex, DynamicArray<int32_t>& removedInstanceIDs)
{
    const auto first = m_LocalToInstance.lower_bound(SerializedObjectIdentifier{fileIndex, INT_MIN});
    auto last = first;
    for (; last != m_LocalToInstance.end() && last->first.fileIndex == fileIndex; ++last)
    {
        m_InstanceToLocal.erase(last->second);
        removedInstanceIDs.push_back(last->second);
    }
    m_LocalToInstance.erase(first, last);
}

void InstanceIDRemapper::RemoveInstanceID(int32_t instanceID)
{
    const auto found = m_InstanceToLocal.find(instanceID);
    if (found == m_InstanceToLocal.end())
        return;
    m_LocalToInstance.erase(found->second);
    m_InstanceToLocal.erase(found);
}

void InstanceIDRemapper::GetLoadedInstanceIDsOfFile(int32_t fileIndex, InstanceIDSet& loaded) const
{
    for (auto it = m_LocalToInstance.lower_bound(SerializedObjectIdentifier{fileIndex, INT_MIN});
         it != m_LocalToInstance.end() && it->first.fileIndex == fileIndex; ++it)
    {
        if (FindObjectByInstanceID(it->second) != nullptr)
            loaded.insert(it->second);
    }
}

bool InstanceIDRemapper::SetPreallocatedRange(int32_t fileIndex, int32_t largestLocalID)
{
    const int64_t largest = largestLocalID > 0 ? largestLocalID : 0;
    const int64_t first = static_cast<int64_t>(m_HighestMappedInstanceID) + 2;
    const int64_t last = first + 2 * largest;
    if (last > INT_MAX)
    {
        ReportUnmappableLocalID(fileIndex, largest);
        return false;
    }
    m_PreallocatedFirstID = static_cast<int32_t>(first);
    m_PreallocatedLastID = static_cast<int32_t>(last);
    m_HighestMappedInstanceID = m_PreallocatedLastID;
    m_PreallocatedFileIndex = fileIndex;
    return true;
}

void InstanceIDRemapper::ClearPreallocatedRange()
{
    m_PreallocatedFirstID = 0;
    m_PreallocatedLastID = 0;
    m_PreallocatedFileIndex = -1;
}

int32_t InstanceIDRemapper::PreallocatedInstanceID(int32_t localID) const
{
    const int64_t instanceID = static_cast<int64_t>(m_PreallocatedFirstID) + 2 * static_cast<int64_t>(localID);
    // Below the range lie the IDs of other files; above it, IDs handed out later.
    if (m_PreallocatedFileIndex == -1 || localID < 0 || instanceID > m_PreallocatedLastID)
    {
        ReportUnmappableLocalID(m_PreallocatedFileIndex, localID);
        return 0;
    }
    return static_cast<int32_t>(instanceID);
}

void InstanceIDRemapper::ReserveLowInstanceIDs()
{
    if (m_HighestMappedInstanceID <= kReservedLowInstanceIDs - 1)
        m_HighestMappedInstanceID = kReservedLowInstanceIDs;
    ReserveLowCreatedInstanceIDs();
}
