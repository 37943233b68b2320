#pragma once
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PersistentManagerHooks.h"
#include "Runtime/Serialize/ObjectFile.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The engine's own writer of serialized files: every data file the engine reads is made by
// it (the data tool, the data builder, test fixtures). It lays out what ObjectFile reads.

// A whole serialized file described field by field, object data included. Any version the
// reader knows can be laid out, in either byte order, so that readers of every layout can
// be tested; the current layout is the default.
struct SerializedFileLayout
{
    struct Object
    {
        // Written as 8 bytes with longPathIDs.
        int64_t pathID = 0;
        int32_t typeID = 0;
        int16_t classID = 0;
        int16_t destroyed = 0;
        std::vector<uint8_t> data;
    };

    int32_t version = kSerializedFileVersion;
    bool bigEndian = false;
    std::string engineVersion = kSerializedFileEngineVersion;
    int32_t buildTarget = kSerializedFileBuildTarget;
    int32_t typeTreeCount = 0;
    bool longPathIDs = false;
    // In ascending path-ID order, as the reader expects.
    std::vector<Object> objects;
    std::vector<ExternalReference> externals;
};

// The file's bytes: header, metadata and each object's data aligned to 8 bytes.
std::vector<uint8_t> BuildSerializedFile(const SerializedFileLayout& layout);

// Writes live objects into one serialized file under the path IDs given, converting every
// reference they hold: to an object of the file, (0, path ID); to an object declared with
// AddExternalObject or stored in a file the PersistentManager knows, (external number, path
// ID) with the external added on first use; to anything else, the null reference.
class SerializedFileWriter
{
public:
    void AddObject(int32_t pathID, Object& object);
    void AddExternalObject(int32_t instanceID, const std::string& filePath, int32_t pathID);
    // Version, byte order and the other fields of the layout; objects and externals are
    // filled by Write.
    SerializedFileLayout& GetLayout() { return m_Layout; }

    std::vector<uint8_t> Write();
    // False, with the file layer's error, when the file cannot be written.
    bool WriteToFile(const std::string& path);

private:
    static FileReference ConvertReference(void* context, int32_t instanceID);
    int32_t ExternalFileID(const std::string& path);

    struct Target
    {
        std::string path;
        int32_t pathID;
    };
    SerializedFileLayout m_Layout;
    std::map<int32_t, Object*> m_Objects;
    std::map<int32_t, int32_t> m_PathIDOfInstance;
    std::map<int32_t, Target> m_ExternalObjects;
};
