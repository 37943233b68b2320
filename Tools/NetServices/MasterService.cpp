// The master server: a host-list database. A game server's row update (77) without a row
// identifier adds a row and is answered with the row's identifier (200); with one it replaces
// the cells of the sender's row. A query (76) is answered with the whole table (78) behind four
// columns of the service's own (row, address, GUID, last update) and followed by the host
// identifier column; 79 names an unknown table, 80 a wrong password. A host's rows go with it.
#include "Tools/NetServices/NetService.h"

#include "Kits/NetKit/LightweightDatabaseClient.h"
#include "Kits/NetKit/NetKitClock.h"

#include <cstdio>
#include <map>

namespace
{
constexpr uint8_t kIdentifier = 200;

struct HostRow
{
    uint32_t rowId = 0;
    PeerAddress owner;
    PeerGuid guid;
    uint64_t lastUpdate = 0;
    std::map<std::string, DatabaseCell> cells;
};

struct Table
{
    std::string password;
    std::vector<DatabaseColumn> columns;
    std::vector<HostRow> rows;
};

class MasterService : public NetService
{
public:
    void OnPacket(RakPeer& peer, const RakPacket& packet) override
    {
        const uint8_t identifier = packet.data[0];
        if (identifier == ID_DISCONNECTION_NOTIFICATION || identifier == ID_CONNECTION_LOST)
        {
            for (auto& [name, table] : m_Tables)
                std::erase_if(table.rows, [&](const HostRow& row) { return row.owner == packet.systemAddress; });
            return;
        }
        LightweightDatabaseClient::Request request;
        if (!LightweightDatabaseClient::ReadRequest(packet.data, packet.length, request))
            return;
        if (identifier == ID_DATABASE_UPDATE_ROW)
            Update(peer, packet, request);
        else if (identifier == ID_DATABASE_REMOVE_ROW)
            Remove(packet, request);
        else
            Answer(peer, packet.systemAddress, request);
        std::fflush(stdout);
    }

private:
    void Update(RakPeer& peer, const RakPacket& packet, const LightweightDatabaseClient::Request& request)
    {
        auto [entry, created] = m_Tables.try_emplace(request.table);
        Table& table = entry->second;
        if (created)
            table.password = request.password;
        else if (table.password != request.password)
            return;
        HostRow* row = nullptr;
        if (request.hasRowId)
            for (HostRow& candidate : table.rows)
                if (candidate.rowId == request.rowId && candidate.owner == packet.systemAddress)
                    row = &candidate;
        const bool added = row == nullptr;
        if (added)
        {
            table.rows.push_back({m_NextRowId++, packet.systemAddress, packet.guid, 0, {}});
            row = &table.rows.back();
        }
        row->lastUpdate = RakNetClockMilliseconds();
        for (const DatabaseCellUpdate& update : request.cells)
        {
            row->cells[update.columnName] = update.cell;
            bool known = false;
            for (const DatabaseColumn& column : table.columns)
                known |= column.name == update.columnName;
            if (!known)
                table.columns.push_back({update.columnName, update.cell.type});
        }
        std::printf("%s %s row %u in \"%s\"\n", packet.systemAddress.ToString().c_str(), added ? "added" : "updated",
                    row->rowId, request.table.c_str());
        if (added)
        {
            BitStream answer;
            answer.Write(kIdentifier);
            answer.Write(row->rowId);
            peer.Send(answer, HIGH_PRIORITY, RELIABLE_ORDERED, 0, packet.systemAddress, false);
        }
    }

    void Remove(const RakPacket& packet, const LightweightDatabaseClient::Request& request)
    {
        const auto found = m_Tables.find(request.table);
        if (found == m_Tables.end() || found->second.password != request.password)
            return;
        std::erase_if(found->second.rows, [&](const HostRow& row) {
            return row.rowId == request.rowId && row.owner == packet.systemAddress;
        });
        std::printf("%s removed row %u from \"%s\"\n", packet.systemAddress.ToString().c_str(), request.rowId,
                    request.table.c_str());
    }

    void Answer(RakPeer& peer, const PeerAddress& asker, const LightweightDatabaseClient::Request& request)
    {
        const auto found = m_Tables.find(request.table);
        BitStream answer;
        if (found == m_Tables.end())
            answer.Write(static_cast<uint8_t>(ID_DATABASE_UNKNOWN_TABLE));
        else if (found->second.password != request.password)
            answer.Write(static_cast<uint8_t>(ID_DATABASE_INCORRECT_PASSWORD));
        else
        {
            answer.Write(static_cast<uint8_t>(ID_DATABASE_QUERY_REPLY));
            SerializeTable(ToWire(found->second), answer);
        }
        peer.Send(answer, HIGH_PRIORITY, RELIABLE_ORDERED, 0, asker, false);
        std::printf("%s queried \"%s\"\n", asker.ToString().c_str(), request.table.c_str());
    }

    static DatabaseTable ToWire(const Table& table)
    {
        DatabaseTable wire;
        wire.columns = {{"__rowId", DatabaseCellType::Number},
                        {"__SystemAddress", DatabaseCellType::String},
                        {"__SystemGuid", DatabaseCellType::String},
                        {"__LastUpdate", DatabaseCellType::Number}};
        wire.columns.insert(wire.columns.end(), table.columns.begin(), table.columns.end());
        wire.columns.push_back({"__HostIdentifier", DatabaseCellType::String});
        for (const HostRow& row : table.rows)
        {
            DatabaseRow out;
            out.rowId = row.rowId;
            out.cells.resize(wire.columns.size());
            out.cells[0].SetNumber(row.rowId);
            out.cells[1].SetString(row.owner.ToString());
            out.cells[2].SetString(row.guid.ToString());
            out.cells[3].SetNumber(static_cast<double>(row.lastUpdate));
            for (size_t i = 0; i < table.columns.size(); ++i)
                if (const auto cell = row.cells.find(table.columns[i].name); cell != row.cells.end())
                    out.cells[4 + i] = cell->second;
            out.cells.back().SetString(row.guid.ToString());
            wire.rows.push_back(std::move(out));
        }
        return wire;
    }

    std::map<std::string, Table> m_Tables;
    uint32_t m_NextRowId = 1;
};
} // namespace

std::unique_ptr<NetService> MakeMasterService()
{
    return std::make_unique<MasterService>();
}
