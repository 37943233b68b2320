#include "Runtime/Serialize/BinaryWriteTransfer.h"

bool BinaryWriteTransfer::TransferReference(int32_t& instanceID)
{
    FileReference reference;
    if ((m_Flags & kTransferFileReferences) != 0)
    {
        if (instanceID != 0)
            reference = m_Converter != nullptr ? m_Converter(m_ConverterContext, instanceID)
                                               : InstanceIDToFileReference(instanceID);
    }
    else
        reference.fileID = instanceID;
    m_Cache.WriteValue(reference.fileID);
    m_Cache.WriteValue(reference.pathID);
    return false;
}

void BinaryWriteTransfer::WriteTypelessData(uint32_t length, const void* data)
{
    if (length == 0)
        return;
    m_Cache.WriteBytes(data, length);
    m_Cache.Align();
}
