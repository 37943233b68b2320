#pragma once

#include "Kits/NetKit/DatabaseTable.h"
#include "Kits/NetKit/PeerAddress.h"
#include "Kits/NetKit/RakPlugin.h"

#include <cstdint>
#include <string>
#include <vector>

// Asks a host-list service (a database of tables of rows) for a whole table, or changes a row
// of one, from the peer it is attached to. Requests carry the caller's header bytes, the table
// name and its password; the service answers a query with 78 and the serialized table, or 79
// (no such table) or 80 (wrong password).
//
// Wire forms (after the identifier): query 76: header length (8 bits) and bytes, table,
// password. Row update 77: header, table, password, update mode (8 bits), a bit for a row
// identifier and the identifier (32 bits), the cell count (8 bits) and each cell's column name
// and cell. Row removal 81: table, password, row identifier. Texts are the kit's strings.
class LightweightDatabaseClient : public RakPlugin
{
public:
    void OnAttach(RakPeer& peer) override { m_Peer = &peer; }
    void OnDetach(RakPeer&) override { m_Peer = nullptr; }
    bool IsAttached() const { return m_Peer != nullptr; }

    bool QueryTable(const std::vector<uint8_t>& header, const char* table, const char* password,
                    const PeerAddress& service);
    bool UpdateRow(const std::vector<uint8_t>& header, const char* table, const char* password, uint8_t updateMode,
                   bool hasRowId, uint32_t rowId, const std::vector<DatabaseCellUpdate>& cells,
                   const PeerAddress& service);
    bool RemoveRow(const char* table, const char* password, uint32_t rowId, const PeerAddress& service);

    // The service's side of the requests.
    struct Request
    {
        uint8_t identifier = 0;
        std::vector<uint8_t> header;
        std::string table;
        std::string password;
        uint8_t updateMode = 0;
        bool hasRowId = false;
        uint32_t rowId = 0;
        std::vector<DatabaseCellUpdate> cells;
    };
    // False when the bytes are no whole request.
    static bool ReadRequest(const uint8_t* data, uint32_t length, Request& request);

private:
    RakPeer* m_Peer = nullptr;
};
