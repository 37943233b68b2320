#pragma once
// A value of every kind the transfers know, named by one transfer routine; shared by the
// transfer tests and the binary reader's fuzz driver.
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/PPtrRemapper.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

#include <map>
#include <string>
#include <vector>

struct TransferSample
{
    uint8_t m_UInt8 = 0;
    int8_t m_SInt8 = 0;
    int16_t m_SInt16 = 0;
    uint16_t m_UInt16 = 0;
    int32_t m_Int = 0;
    uint32_t m_UInt = 0;
    int64_t m_SInt64 = 0;
    uint64_t m_UInt64 = 0;
    float m_Float = 0.0f;
    double m_Double = 0.0;
    bool m_Bool = false;
    ColorRGBAf m_Color;
    ColorRGBA m_Color32;
    Vector3f m_Position;
    Quaternionf m_Rotation;
    PPtr<Object> m_Reference;
    TaggedPPtr<Object> m_Tagged;
    std::string m_Name;
    std::vector<uint8_t> m_Bytes;
    std::vector<int32_t> m_Ints;
    std::vector<std::string> m_Strings;
    DynamicArray<float> m_Floats;
    DynamicArray<TaggedPPtr<Object>> m_Children;
    std::map<int32_t, std::string> m_Table;
    std::pair<int32_t, float> m_Pair;
    std::vector<uint8_t> m_Blob;

    static const char* GetTypeString() { return "TransferSample"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        transfer.Transfer(m_UInt8, "m_UInt8");
        transfer.Transfer(m_SInt8, "m_SInt8");
        transfer.Transfer(m_SInt16, "m_SInt16");
        transfer.Transfer(m_UInt16, "m_UInt16");
        transfer.Transfer(m_Int, "m_Int");
        transfer.Transfer(m_UInt, "m_UInt");
        transfer.Transfer(m_SInt64, "m_SInt64");
        transfer.Transfer(m_UInt64, "m_UInt64");
        transfer.Transfer(m_Float, "m_Float");
        transfer.Transfer(m_Double, "m_Double");
        transfer.Transfer(m_Bool, "m_Bool", kMetaAnimatesAsBool);
        transfer.Align();
        transfer.Transfer(m_Color, "m_Color", 0x800);
        transfer.Transfer(m_Color32, "m_Color32");
        transfer.Transfer(m_Position, "m_Position", 0x800);
        transfer.Transfer(m_Rotation, "m_Rotation", 0x800);
        transfer.Transfer(m_Reference, "m_Reference", kMetaFollowReferences);
        transfer.Transfer(m_Tagged, "m_Tagged", 0x10001);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        transfer.Transfer(m_Bytes, "m_Bytes");
        transfer.Align();
        transfer.Transfer(m_Ints, "m_Ints");
        transfer.Transfer(m_Strings, "m_Strings");
        transfer.Transfer(m_Floats, "m_Floats");
        transfer.Transfer(m_Children, "m_Children", 0x10041);
        transfer.Transfer(m_Table, "m_Table");
        transfer.Transfer(m_Pair, "m_Pair");
        uint32_t length = static_cast<uint32_t>(m_Blob.size());
        transfer.TransferTypeless(&length, "m_Blob", 0);
        if constexpr (TransferFunction::kIsReading)
            m_Blob.resize(length);
        transfer.TransferTypelessData(length, m_Blob.data());
    }
};

// Writes any routine's fields into memory blocks and reads them back, as copies do.
template <class T>
void WriteToMemory(T& value, BlockMemoryCacheWriter& memory, uint32_t flags = 0)
{
    BinaryWriteTransfer writer(flags);
    writer.GetCache().InitWrite(memory);
    writer.Transfer(value, "Base");
    writer.GetCache().CompleteWriting();
}

// Reads value from [0, size) of the source; answers the final position.
template <class T>
uint64_t ReadFromSource(T& value, CacheReaderBase& source, uint64_t size, uint32_t flags = 0,
                        const ResourceImageGroup& images = {})
{
    BinaryReadTransfer reader(flags);
    reader.GetCache().SetResourceImages(images);
    reader.GetCache().InitRead(source, 0, size);
    reader.Transfer(value, "Base");
    return reader.GetCache().End();
}
