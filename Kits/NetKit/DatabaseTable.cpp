#include "Kits/NetKit/DatabaseTable.h"

#include "Kits/NetKit/BitStream.h"
#include "Kits/NetKit/StringCompressor.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace
{
// The fewest bits a column, a row and a cell take on the wire: a name length and a type; an
// identifier and a cell count; the empty flag (a whole byte, so that everything after it stays
// byte-aligned and texts are read as blocks).
constexpr uint32_t kMinColumnBits = 16 + 8;
constexpr uint32_t kMinRowBits = 32 + 16;
constexpr uint32_t kMinCellBits = 8;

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
    stream.Write(static_cast<uint8_t>(cell.isEmpty ? 1 : 0));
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
    uint8_t empty = 1;
    if (!stream.Read(empty))
        return false;
    if (empty != 0)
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

namespace
{
// A table is whole bytes from start to end, so it is read straight from them.
class ByteCursor
{
public:
    ByteCursor(const uint8_t* data, size_t length) : m_Data(data), m_Left(length) {}

    size_t Left() const { return m_Left; }
    template <class T>
    bool Read(T& value)
    {
        if (m_Left < sizeof(T))
            return false;
        uint64_t bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits = (bits << 8) | m_Data[i];
        if constexpr (std::is_same_v<T, double>)
            std::memcpy(&value, &bits, sizeof(value));
        else
            value = static_cast<T>(bits);
        Skip(sizeof(T));
        return true;
    }
    // `length` bytes into the text, after a length of type L.
    template <class L>
    bool ReadText(std::string& text, size_t limit)
    {
        L length = 0;
        if (!Read(length) || length > limit || length > m_Left)
            return false;
        text.assign(reinterpret_cast<const char*>(m_Data), length);
        Skip(length);
        return true;
    }
    bool ReadCell(DatabaseCell& cell)
    {
        uint8_t empty = 1;
        uint8_t type = 0;
        if (!Read(empty))
            return false;
        if (empty != 0)
            return true;
        if (!Read(type) || type > static_cast<uint8_t>(DatabaseCellType::Binary))
            return false;
        cell.isEmpty = false;
        cell.type = static_cast<DatabaseCellType>(type);
        if (cell.type == DatabaseCellType::Number)
            return Read(cell.number);
        return ReadText<uint32_t>(cell.bytes, kMaxDatabaseCellBytes);
    }

private:
    void Skip(size_t count)
    {
        m_Data += count;
        m_Left -= count;
    }
    const uint8_t* m_Data;
    size_t m_Left;
};

bool ReadTable(ByteCursor& cursor, DatabaseTable& table)
{
    uint16_t columnCount = 0;
    if (!cursor.Read(columnCount) || static_cast<uint64_t>(columnCount) * kMinColumnBits > cursor.Left() * 8)
        return false;
    table.columns.resize(columnCount);
    for (DatabaseColumn& column : table.columns)
    {
        uint8_t type = 0;
        if (!cursor.ReadText<uint16_t>(column.name, 255) || !cursor.Read(type))
            return false;
        column.type = static_cast<DatabaseCellType>(std::min<uint8_t>(type, 2));
    }
    uint32_t rowCount = 0;
    if (!cursor.Read(rowCount) || static_cast<uint64_t>(rowCount) * kMinRowBits > cursor.Left() * 8)
        return false;
    table.rows.resize(rowCount);
    for (DatabaseRow& row : table.rows)
    {
        uint16_t cellCount = 0;
        if (!cursor.Read(row.rowId) || !cursor.Read(cellCount) ||
            static_cast<uint64_t>(cellCount) * kMinCellBits > cursor.Left() * 8)
            return false;
        row.cells.resize(cellCount);
        for (DatabaseCell& cell : row.cells)
            if (!cursor.ReadCell(cell))
                return false;
    }
    return true;
}
} // namespace

bool DeserializeTable(BitStream& stream, DatabaseTable& table)
{
    table = DatabaseTable();
    // The table starts at a byte boundary; anything else is no table.
    if ((stream.GetReadOffset() & 7) != 0)
        return false;
    const size_t start = stream.GetReadOffset() / 8;
    ByteCursor cursor(stream.GetData() + start, stream.GetNumberOfUnreadBits() / 8);
    if (!ReadTable(cursor, table))
    {
        table = DatabaseTable();
        return false;
    }
    stream.SetReadOffset(stream.GetReadOffset() + static_cast<uint32_t>(stream.GetNumberOfUnreadBits() / 8 - cursor.Left()) * 8);
    return true;
}
