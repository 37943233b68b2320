#pragma once
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Serialize/ResourceImage.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// One opened serialized file: header and metadata parsed once when opened, single objects
// created and read on request. The PersistentManager owns every ObjectFile and serialises
// each call into it under its main lock; there is no lock here.

// The format versions this reader knows, and what the current writer produces.
constexpr int32_t kSerializedFileVersion = 9;
// The versions the reader opens: 0, and 2 up to the current one.
constexpr bool IsReadableSerializedFileVersion(int32_t version)
{
    return version >= 0 && version != 1 && version <= kSerializedFileVersion;
}
// From this version on the metadata names the engine version; an older file with objects is
// read only with type trees, which the engine's writer does not produce.
constexpr int32_t kSerializedFileVersionNamingEngine = 7;
constexpr int32_t kSerializedFileHeaderSize = 20;
// The engine version every non-built-in file with objects must name.
constexpr const char* kSerializedFileEngineVersion = "4.6.3f1";
// The build target number of this platform.
constexpr int32_t kSerializedFileBuildTarget = 9;
// Block size of memory files (downloaded bundles) and of disk files read by the manager.
constexpr uint64_t kSerializedFileMemoryBlockSize = 102400;
constexpr uint64_t kSerializedFileDiskBlockSize = 7168;

// Open options; they also become part of the transfer flags of every object read.
enum SerializedFileOptions : uint32_t
{
    kSerializedFileNoOptions = 0,
    // Added by every open: the objects come from a serialized file.
    kSerializedFileReading = 0x100,
    kSerializedFileBigEndian = 0x200,
    kSerializedFileBuiltinResources = 0x1000000,
};

struct ObjectTableEntry
{
    int32_t pathID = 0;
    // Data offset already added; relative to the file's start offset.
    uint32_t byteStart = 0;
    int32_t byteSize = 0;
    int32_t typeID = 0;
    int16_t classID = 0;
    int16_t destroyed = 0;
};

struct ExternalReference
{
    std::string path;
    int32_t type = 0;
    uint8_t guid[16] = {};
};

class ObjectFile
{
public:
    using ObjectTable = std::vector<ObjectTableEntry, LabelledStlAllocator<ObjectTableEntry, kMemSerialization>>;
    // A deque keeps every record at its address while the list grows.
    using Externals = std::deque<ExternalReference, LabelledStlAllocator<ExternalReference, kMemSerialization>>;

    ObjectFile() = default;
    ~ObjectFile();
    ObjectFile(const ObjectFile&) = delete;
    ObjectFile& operator=(const ObjectFile&) = delete;

    // The images become the file's: they are released with it, opened or not.
    bool OpenFromPath(const std::string& path, const ResourceImageGroup& images, uint64_t cacheBlockSize,
                      uint64_t cachedBlockCount, uint32_t options, uint32_t startOffset);
    // The blocks stay the caller's and must outlive the file; every block but the last is
    // kSerializedFileMemoryBlockSize bytes long.
    // The path name is the one messages give; the PersistentManager passes the file's path.
    bool OpenFromMemory(uint8_t* const* blocks, int32_t totalSize, uint32_t startOffset, uint32_t options,
                        const std::string& pathName = "none");

    bool HasObject(int32_t pathID) const;
    // Asked only after HasObject said yes.
    int32_t GetClassID(int32_t pathID) const;
    // Live objects whose class can be created, in table order.
    void CollectObjectIDs(std::vector<int32_t>& pathIDs) const;
    // Global managers are made from one file only, the one the global-manager loading reads
    // them from; in any other file a manager class is refused and nothing is created, so a
    // file cannot replace the managers the engine runs with.
    void AllowGlobalManagers() { m_AllowsGlobalManagers = true; }
    bool AllowsGlobalManagers() const { return m_AllowsGlobalManagers; }
    int32_t GetHighestPathID() const;
    // True when the entry existed; an absent path ID is inserted as a destroyed entry.
    bool MarkObjectDestroyed(int32_t pathID);

    // Creates the object when object is null and reads its data. creationMode
    // FromLoadingThread marks a read on the loading thread: the object stays unregistered and
    // references resolve through the loading thread's path.
    void ReadObject(int32_t pathID, int32_t instanceID, ObjectCreationMode creationMode, bool persistent,
                    bool* layoutChanged, Object*& object);

    void AddExternal(const ExternalReference& reference) { m_Externals.push_back(reference); }

    const ObjectTable& GetObjectTable() const { return m_Objects; }
    const Externals& GetExternals() const { return m_Externals; }
    const ObjectTableEntry* FindEntry(int32_t pathID) const;
    bool IsBigEndian() const { return m_BigEndian; }
    bool IsModified() const { return m_Modified; }
    bool IsMemoryFile() const { return m_FromMemory; }
    uint32_t GetOptions() const { return m_Options; }
    int32_t GetBuildTarget() const { return m_BuildTarget; }
    uint32_t GetStartOffset() const { return m_StartOffset; }
    CacheReaderBase* GetReader() const { return m_Reader; }
    const ResourceImageGroup& GetResourceImages() const { return m_ResourceImages; }

    // What the last successful open read besides the table and externals.
    struct HeaderInfo
    {
        uint32_t metadataSize = 0;
        uint32_t fileSize = 0;
        int32_t version = 0;
        uint32_t dataOffset = 0;
        int32_t typeTreeCount = 0;
        bool longPathIDs = false;
        std::string engineVersion;
    };
    const HeaderInfo& GetHeaderInfo() const { return m_Header; }

private:
    bool ReadHeader();
    // Parses the metadata bytes; swapped: every integer is big-endian.
    template <bool Swapped>
    bool ReadMetadata(const uint8_t* metadata, uint64_t size, uint64_t dataEnd);
    void ReportCorrupted() const;
    void ReleaseResourceImages();

    uint32_t m_StartOffset = 0;
    ObjectTable m_Objects;
    bool m_BigEndian = false;
    bool m_Modified = false;
    bool m_FromMemory = false;
    // The objects of a big-endian file are not read; that is said once per file.
    bool m_ReportedUnreadObjects = false;
    bool m_AllowsGlobalManagers = false;
    uint32_t m_Options = 0;
    int32_t m_BuildTarget = -2;
    Externals m_Externals;
    CacheReaderBase* m_Reader = nullptr;
    ResourceImageGroup m_ResourceImages = {};
    HeaderInfo m_Header;
};
