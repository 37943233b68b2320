#pragma once
#include <cstdint>

// The flag word at the start of every transfer, set by whoever starts the transfer.
enum TransferFlags : uint32_t
{
    kTransferNoFlags = 0,
    // References are (file ID, path ID) of the serialized file instead of instance IDs.
    kTransferFileReferences = 0x1,
    // Type-tree generation: fields flagged kMetaNoTypeTreeIndex get no index.
    kTransferSkipIndexOfFlaggedFields = 0x20,
    kTransferReadFromSerializedFile = 0x100,
    // The stream is in the other byte order.
    kTransferSwapEndian = 0x200,
    // A copy between two live objects: fields a clone must not take over are left out.
    kTransferCloning = 0x4000,
    // References met while reading resolve through the loading thread's path.
    kTransferLoadingThread = 0x800000,
    kTransferBuiltinResources = 0x1000000,
};

// Field meta flags the engine acts on; the others are carried and passed on uninterpreted.
enum TransferMetaFlags : uint32_t
{
    kMetaNoFlags = 0,
    // References in such a field are followed when collecting what an object keeps alive.
    kMetaFollowReferences = 0x40,
    // A byte that animates as a boolean.
    kMetaAnimatesAsBool = 0x100,
    kMetaNoTypeTreeIndex = 0x1000,
    // The stream is aligned to 4 after this field.
    kMetaAlignAfter = 0x4000,
    // Some descendant of this node is followed by an alignment.
    kMetaAnyChildAligned = 0x8000,
    // A small value type made of floats (colour, vector, quaternion).
    kMetaFloatMembers = 0x200000,
    kMetaNotAnimated = 0x800000,
};
