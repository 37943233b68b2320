#include "Kits/NetKit/LightweightDatabaseClient.h"

#include "Kits/NetKit/BitStream.h"
#include "Kits/NetKit/RakPeer.h"
#include "Kits/NetKit/StringCompressor.h"

namespace
{
constexpr uint32_t kMaxText = 256;

void WriteHeader(BitStream& stream, const std::vector<uint8_t>& header, const char* table, const char* password)
{
    stream.Write(static_cast<uint8_t>(header.size()));
    stream.WriteBytes(header.data(), header.size() & 0xFF);
    StringCompressor::EncodeString(table != nullptr ? table : "", kMaxText, stream);
    StringCompressor::EncodeString(password != nullptr ? password : "", kMaxText, stream);
}

bool ReadText(BitStream& stream, std::string& text)
{
    char buffer[kMaxText];
    if (!StringCompressor::DecodeString(buffer, sizeof(buffer), stream))
        return false;
    text = buffer;
    return true;
}
} // namespace

bool LightweightDatabaseClient::QueryTable(const std::vector<uint8_t>& header, const char* table,
                                           const char* password, const PeerAddress& service)
{
    if (m_Peer == nullptr)
        return false;
    BitStream stream;
    stream.Write(static_cast<uint8_t>(ID_DATABASE_QUERY_REQUEST));
    WriteHeader(stream, header, table, password);
    return m_Peer->Send(stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, service, false);
}

bool LightweightDatabaseClient::UpdateRow(const std::vector<uint8_t>& header, const char* table, const char* password,
                                          uint8_t updateMode, bool hasRowId, uint32_t rowId,
                                          const std::vector<DatabaseCellUpdate>& cells, const PeerAddress& service)
{
    if (m_Peer == nullptr)
        return false;
    BitStream stream;
    stream.Write(static_cast<uint8_t>(ID_DATABASE_UPDATE_ROW));
    WriteHeader(stream, header, table, password);
    stream.Write(updateMode);
    stream.WriteBit(hasRowId);
    if (hasRowId)
        stream.Write(rowId);
    stream.Write(static_cast<uint8_t>(cells.size()));
    for (size_t i = 0; i < cells.size() && i < 255; ++i)
    {
        StringCompressor::EncodeString(cells[i].columnName.c_str(), kMaxText, stream);
        WriteDatabaseCell(stream, cells[i].cell);
    }
    return m_Peer->Send(stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, service, false);
}

bool LightweightDatabaseClient::RemoveRow(const char* table, const char* password, uint32_t rowId,
                                          const PeerAddress& service)
{
    if (m_Peer == nullptr)
        return false;
    BitStream stream;
    stream.Write(static_cast<uint8_t>(ID_DATABASE_REMOVE_ROW));
    StringCompressor::EncodeString(table != nullptr ? table : "", kMaxText, stream);
    StringCompressor::EncodeString(password != nullptr ? password : "", kMaxText, stream);
    stream.Write(rowId);
    return m_Peer->Send(stream, HIGH_PRIORITY, RELIABLE_ORDERED, 0, service, false);
}

bool LightweightDatabaseClient::ReadRequest(const uint8_t* data, uint32_t length, Request& request)
{
    request = Request();
    BitStream stream(data, length);
    if (!stream.Read(request.identifier))
        return false;
    if (request.identifier == ID_DATABASE_REMOVE_ROW)
        return ReadText(stream, request.table) && ReadText(stream, request.password) && stream.Read(request.rowId);
    if (request.identifier != ID_DATABASE_QUERY_REQUEST && request.identifier != ID_DATABASE_UPDATE_ROW)
        return false;
    uint8_t headerLength = 0;
    if (!stream.Read(headerLength))
        return false;
    request.header.resize(headerLength);
    if (!stream.ReadBytes(request.header.data(), headerLength) || !ReadText(stream, request.table) ||
        !ReadText(stream, request.password))
        return false;
    if (request.identifier == ID_DATABASE_QUERY_REQUEST)
        return true;
    uint8_t cellCount = 0;
    if (!stream.Read(request.updateMode) || !stream.ReadBit(request.hasRowId) ||
        (request.hasRowId && !stream.Read(request.rowId)) || !stream.Read(cellCount))
        return false;
    request.cells.resize(cellCount);
    for (DatabaseCellUpdate& update : request.cells)
        if (!ReadText(stream, update.columnName) || !ReadDatabaseCell(stream, update.cell))
            return false;
    return true;
}
