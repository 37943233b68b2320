#include "Runtime/Serialize/BinaryReadTransfer.h"


bool BinaryReadTransfer::TransferFileReference(int32_t& instanceID)
{
    FileReference reference;
    m_Cache.ReadValue(reference.fileID);
    m_Cache.ReadValue(reference.pathID);
    instanceID = reference.pathID == 0 ? 0 : FileReferenceToInstanceID(reference);
    return true;
}

void BinaryReadTransfer::ReadTypelessLength(uint32_t& length)
{
    m_Cache.ReadValue(length);
    if (!m_Cache.CanReadElements(length, 1))
        length = 0;
}

void BinaryReadTransfer::ReadTypelessData(uint32_t length, void* destination)
{
    if (length == 0)
        return;
    if (destination != nullptr)
        m_Cache.ReadDirect(destination, length);
    else
        m_Cache.Skip(length);
    m_Cache.Align();
}

void BinaryReadTransfer::SkipArrayInResourceImage(uint64_t elementSize)
{
    uint32_t count = 0;
    uint32_t offset = 0;
    m_Cache.ReadValue(count);
    m_Cache.ReadValue(offset);
    m_Cache.GetResourceImageData(offset, static_cast<uint64_t>(count) * elementSize);
    m_Cache.ClearActiveResourceImage();
}

