#pragma once

#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Serialize/SerializedObjectIdentifier.h"

#include <cstdint>
#include <map>
#include <set>

// Gives every stored object, named by (file index, local ID), one positive even instance
// ID on first request and keeps it for the whole run, also while the object is unloaded;
// answers the reverse question. Run-time objects have negative IDs, so the two never meet.
// No lock of its own: the PersistentManager's main lock is held around every call.

using InstanceIDSet = std::set<int32_t, std::less<int32_t>, LabelledStlAllocator<int32_t, kMemSerialization>>;

class InstanceIDRemapper
{
public:
    // 0 for file index -1, and for an identifier that cannot be given an ID of its own
    // (reported as a corrupted file; the caller skips the object).
    int32_t LocalToInstanceID(const SerializedObjectIdentifier& identifier);
    int32_t LocalToInstanceID(int32_t fileIndex, int32_t localID)
    {
        return LocalToInstanceID(SerializedObjectIdentifier{fileIndex, localID});
    }
    // False, and (-1, 0), for IDs that name no stored object.
    bool InstanceIDToLocal(int32_t instanceID, SerializedObjectIdentifier& identifier) const;

    // Forgets every pair of the file; their IDs are appended in ascending local-ID order.
    void RemoveFile(int32_t fileIndex, DynamicArray<int32_t>& removedInstanceIDs);
    void RemoveInstanceID(int32_t instanceID);
    // The IDs of the file whose objects are in memory now.
    void GetLoadedInstanceIDsOfFile(int32_t fileIndex, InstanceIDSet& loaded) const;

    // Gives every local ID 0..largestLocalID of one file the ID first + 2 x local ID
    // without map entries, for a load that reads the file once. False, and no range, when
    // those IDs would not fit in 32 bits (reported as a corrupted file).
    bool SetPreallocatedRange(int32_t fileIndex, int32_t largestLocalID);
    void ClearPreallocatedRange();
    // The ID of a local ID inside the preallocated range; 0 (reported) for a negative local
    // ID or one past the range, which would otherwise land on another object's ID.
    int32_t PreallocatedInstanceID(int32_t localID) const;

    // Run once after the global managers are loaded: IDs up to 10000 in magnitude stay
    // with the objects of start-up, loaded and created alike.
    void ReserveLowInstanceIDs();

    int32_t GetHighestMappedInstanceID() const { return m_HighestMappedInstanceID; }
    int32_t GetPreallocatedFirstID() const { return m_PreallocatedFirstID; }
    int32_t GetPreallocatedLastID() const { return m_PreallocatedLastID; }
    int32_t GetPreallocatedFileIndex() const { return m_PreallocatedFileIndex; }
    size_t GetMappedCount() const { return m_LocalToInstance.size(); }

private:
    using LocalToInstanceMap =
        std::map<SerializedObjectIdentifier, int32_t, std::less<SerializedObjectIdentifier>,
                 LabelledStlAllocator<std::pair<const SerializedObjectIdentifier, int32_t>, kMemSerialization>>;
    using InstanceToLocalMap =
        std::map<int32_t, SerializedObjectIdentifier, std::less<int32_t>,
                 LabelledStlAllocator<std::pair<const int32_t, SerializedObjectIdentifier>, kMemSerialization>>;

    LocalToInstanceMap m_LocalToInstance;
    InstanceToLocalMap m_InstanceToLocal;
    int32_t m_HighestMappedInstanceID = 0;
    int32_t m_PreallocatedFirstID = 0;
    int32_t m_PreallocatedLastID = 0;
    int32_t m_PreallocatedFileIndex = -1;
};
