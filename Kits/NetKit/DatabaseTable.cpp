#include "Kits/NetKit/DatabaseTable.h"

#include "Kits/NetKit/BitStream.h"
#include "Kits/NetKit/StringCompressor.h"

#include <algorithm>

namespace
{
// The fewest bits a column and a cell take on the wire: a name length and a type; an empty bit.
constexpr uint32_t kMinColumnBits = 16 + 8;
constexpr uint32_t kMinRowBits = 32 + 16;
constexpr uint32_t kMinCellBits = 1;

void WriteBytes(BitStream& stream, const std::string& bytes)
{
    const uint32_t length = static_cast<uint32_t>(std::min<size_t>(bytes.size(), kMaxDatabaseCellBytes));
    stream.Write(length);
    stream.WriteBytes(bytes.data(), length);
}

bool ReadBytes(BitStream& stream, std::string& bytes)
{
    uint32_t length = 0;
    if (!stream.Read(length) || length > kMaxDatabaseCellBytes ||
        static_cast<uint64_t>(length) * 8 > stream.GetNumberOfUnreadBits())
        return false;
    bytes.resize(length);
    return stream.ReadBytes(bytes.data(), length);
}

bool ReadName(BitStream& stream, std::string& name)
{
    char text[256];
    if (!StringCompressor::DecodeString(text, sizeof(text), stream))
        return false;
    name = text;
    return true;
}
} // namespace

void DatabaseCell::SetNumber(double value)
{
    isEmpty = false;
    type = DatabaseCellType::Number;
    number = value;
    bytes.clear();
}

void DatabaseCell::SetString(const std::string& value)
{
    isEmpty = false;
    type = DatabaseCellType::String;
    number = 0.0;
    bytes = value;
}

void DatabaseCell::SetBinary(const void* data, size_t length)
{
    isEmpty = false;
    type = DatabaseCellType::Binary;
    number = 0.0;
    bytes.assign(static_cast<const char*>(data), length);
}

bool DatabaseCell::operator==(const DatabaseCell& other) const
{
    return isEmpty == other.isEmpty && type == other.type && number == other.number && bytes == other.bytes;
}

void WriteDatabaseCell(BitStream& stream, const DatabaseCell& cell)
{
    stream.WriteBit(cell.isEmpty);
    if (cell.isEmpty)
        return;
    stream.Write(static_cast<uint8_t>(cell.type));
    if (cell.type == DatabaseCellType::Number)
        stream.Write(cell.number);
    else
        WriteBytes(stream, cell.bytes);
}

bool ReadDatabaseCell(BitStream& stream, DatabaseCell& cell)
{
    cell.Clear();
    bool empty = true;
    if (!stream.ReadBit(empty))
        return false;
    if (empty)
        return true;
    uint8_t type = 0;
    if (!stream.Read(type) || type > static_cast<uint8_t>(DatabaseCellType::Binary))
        return false;
    cell.isEmpty = false;
    cell.type = static_cast<DatabaseCellType>(type);
    if (cell.type == DatabaseCellType::Number)
        return stream.Read(cell.number);
    return ReadBytes(stream, cell.bytes);
}

void SerializeTable(const DatabaseTable& table, BitStream& stream)
{
    stream.Write(static_cast<uint16_t>(table.columns.size()));
    for (const DatabaseColumn& column : table.columns)
    {
        StringCompressor::EncodeString(column.name.c_str(), 256, stream);
        stream.Write(static_cast<uint8_t>(column.type));
    }
    stream.Write(static_cast<uint32_t>(table.rows.size()));
    for (const DatabaseRow& row : table.rows)
    {
        stream.Write(row.rowId);
        stream.Write(static_cast<uint16_t>(row.cells.size()));
        for (const DatabaseCell& cell : row.cells)
            WriteDatabaseCell(stream, cell);
    }
}

bool DeserializeTable(BitStream& stream, DatabaseTable& table)
{
    table = DatabaseTable();
    uint16_t columnCount = 0;
    if (!stream.Read(columnCount) || static_cast<uint64_t>(columnCount) * kMinColumnBits > stream.GetNumberOfUnreadBits())
        return false;
    table.columns.resize(columnCount);
    for (DatabaseColumn& column : table.columns)
    {
        uint8_t type = 0;
        if (!ReadName(stream, column.name) || !stream.Read(type))
        {
            table = DatabaseTable();
            return false;
        }
        column.type = static_cast<DatabaseCellType>(std::min<uint8_t>(type, 2));
    }
    uint32_t rowCount = 0;
    if (!stream.Read(rowCount) || static_cast<uint64_t>(rowCount) * kMinRowBits > stream.GetNumberOfUnreadBits())
    {
        table = DatabaseTable();
        return false;
    }
    table.rows.resize(rowCount);
    for (DatabaseRow& row : table.rows)
    {
        uint16_t cellCount = 0;
        if (!stream.Read(row.rowId) || !stream.Read(cellCount) ||
            static_cast<uint64_t>(cellCount) * kMinCellBits > stream.GetNumberOfUnreadBits())
        {
            table = DatabaseTable();
            return false;
        }
        row.cells.resize(cellCount);
        for (DatabaseCell& cell : row.cells)
            if (!ReadDatabaseCell(stream, cell))
            {
                table = DatabaseTable();
                return false;
            }
    }
    return true;
}
