#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BitStream;

// The host-list service's tables: named, typed columns and rows of cells, and the kit's wire
// form of a whole table (the answer to a query, 78).
enum class DatabaseCellType : uint8_t
{
    Number = 0,
    String = 1,
    Binary = 2,
};

struct DatabaseCell
{
    bool isEmpty = true;
    DatabaseCellType type = DatabaseCellType::Number;
    double number = 0.0;
    // The text or the binary bytes.
    std::string bytes;

    void SetNumber(double value);
    void SetString(const std::string& value);
    void SetBinary(const void* data, size_t length);
    void Clear() { *this = DatabaseCell(); }
    bool operator==(const DatabaseCell& other) const;
};

struct DatabaseColumn
{
    std::string name;
    DatabaseCellType type = DatabaseCellType::Number;
};

struct DatabaseRow
{
    uint32_t rowId = 0;
    std::vector<DatabaseCell> cells;
};

struct DatabaseTable
{
    std::vector<DatabaseColumn> columns;
    std::vector<DatabaseRow> rows;
};

// A cell of a row update: the column it goes into, and its value.
struct DatabaseCellUpdate
{
    std::string columnName;
    DatabaseCell cell;
};

// Strings and binary cells are at most this long on the wire.
constexpr uint32_t kMaxDatabaseCellBytes = 65535;

void WriteDatabaseCell(BitStream& stream, const DatabaseCell& cell);
// False when the stream holds no whole cell (a length beyond the bits left included).
bool ReadDatabaseCell(BitStream& stream, DatabaseCell& cell);
void SerializeTable(const DatabaseTable& table, BitStream& stream);
// Reads a whole table from the read position (a byte boundary); false (and the table emptied)
// when the bytes are not one. Counts and lengths are checked against the bytes left before
// anything is made. Every field of a table is whole bytes (big-endian numbers, texts after
// their length: 16 bits for column names, 32 for cells).
bool DeserializeTable(BitStream& stream, DatabaseTable& table);
