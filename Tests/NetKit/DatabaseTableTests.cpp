// Host-list tables on the wire: a table comes back as it was written, and bytes that are not
// a whole table (cut short, counts or lengths beyond what is left) give nothing.
#include "Kits/NetKit/BitStream.h"
#include "Kits/NetKit/DatabaseTable.h"
#include "Kits/NetKit/LightweightDatabaseClient.h"
#include "Kits/NetKit/MessageIdentifiers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
DatabaseTable SampleTable()
{
    DatabaseTable table;
    table.columns = {{"Game name", DatabaseCellType::String}, {"Port", DatabaseCellType::Number}};
    DatabaseRow row;
    row.rowId = 7;
    row.cells.resize(3);
    row.cells[0].SetString("Reversi room");
    row.cells[1].SetNumber(25000.5);
    row.cells[2].SetBinary("10.0.0.7\0", 9);
    table.rows = {row, DatabaseRow{8, {}}};
    return table;
}

std::vector<uint8_t> Bytes(const DatabaseTable& table)
{
    BitStream stream;
    SerializeTable(table, stream);
    return {stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed()};
}

TEST(DatabaseTable, ATableReadsBackAsWritten)
{
    const std::vector<uint8_t> bytes = Bytes(SampleTable());
    BitStream stream(bytes.data(), bytes.size());
    DatabaseTable read;
    ASSERT_TRUE(DeserializeTable(stream, read));
    ASSERT_EQ(read.columns.size(), 2u);
    EXPECT_EQ(read.columns[0].name, "Game name");
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0].rowId, 7u);
    EXPECT_EQ(read.rows[0].cells[0], SampleTable().rows[0].cells[0]);
    EXPECT_EQ(read.rows[0].cells[1].number, 25000.5);
    EXPECT_EQ(read.rows[0].cells[2].bytes, std::string("10.0.0.7\0", 9));
    EXPECT_TRUE(read.rows[1].cells.empty());
    EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
}

TEST(DatabaseTable, BytesThatAreNoWholeTableGiveNothing)
{
    const std::vector<uint8_t> whole = Bytes(SampleTable());
    // Every cut short of the end fails and leaves the table empty.
    for (size_t length = 0; length < whole.size(); ++length)
    {
        BitStream stream(whole.data(), length);
        DatabaseTable read = SampleTable();
        EXPECT_FALSE(DeserializeTable(stream, read)) << length;
        EXPECT_TRUE(read.rows.empty() && read.columns.empty()) << length;
    }
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"a row count far beyond the bytes", {0, 0, 0x7F, 0xFF, 0xFF, 0xFF}},
        {"a cell longer than the bytes", {0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0xFF, 0xFF, 'a'}},
        {"a cell of an unknown type", {0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 9}},
    };
    for (const Case& c : cases)
    {
        BitStream stream(c.bytes.data(), c.bytes.size());
        DatabaseTable read;
        EXPECT_FALSE(DeserializeTable(stream, read)) << c.name;
    }
}

TEST(LightweightDatabaseClient, ARowUpdateIsReadAsItWasMeant)
{
    // The request as the client writes it, through the service's reader.
    BitStream stream;
    stream.Write(static_cast<uint8_t>(ID_DATABASE_UPDATE_ROW));
    stream.Write(static_cast<uint8_t>(3));
    const uint8_t header[] = {2, 0, 0};
    stream.WriteBytes(header, 3);
    for (const char* text : {"kesto", ""})
    {
        stream.Write(static_cast<uint16_t>(std::strlen(text)));
        stream.WriteBytes(text, std::strlen(text));
    }
    stream.Write(static_cast<uint8_t>(1));
    stream.WriteBit(true);
    stream.Write(static_cast<uint32_t>(12));
    stream.Write(static_cast<uint8_t>(1));
    stream.Write(static_cast<uint16_t>(4));
    stream.WriteBytes("Port", 4);
    DatabaseCell port;
    port.SetNumber(25000);
    WriteDatabaseCell(stream, port);
    LightweightDatabaseClient::Request request;
    ASSERT_TRUE(LightweightDatabaseClient::ReadRequest(stream.GetData(), stream.GetNumberOfBytesUsed(), request));
    EXPECT_EQ(request.table, "kesto");
    EXPECT_EQ(request.header, std::vector<uint8_t>(header, header + 3));
    EXPECT_TRUE(request.hasRowId);
    EXPECT_EQ(request.rowId, 12u);
    ASSERT_EQ(request.cells.size(), 1u);
    EXPECT_EQ(request.cells[0].columnName, "Port");
    EXPECT_EQ(request.cells[0].cell, port);
    // Cut anywhere, it is no request.
    for (uint32_t length = 0; length + 1 < stream.GetNumberOfBytesUsed(); ++length)
        EXPECT_FALSE(LightweightDatabaseClient::ReadRequest(stream.GetData(), length, request)) << length;
}
} // namespace
