// A host list arriving: the master-server client reading a query answer of 1,000 host rows
// (mode 0: the table's bytes to host entries) against a plain loop copying the same cells from
// a table already in memory into host entries (mode 1), in the same run; the read must stay
// within 3 times the copy.
#include "Modules/Network/MasterServerInterface.h"

#include "Kits/NetKit/BitStream.h"
#include "Kits/NetKit/DatabaseTable.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int kRows = 1000;

DatabaseTable MakeTable()
{
    DatabaseTable table;
    for (int i = 0; i < kRows; ++i)
    {
        DatabaseRow row;
        row.rowId = static_cast<uint32_t>(i + 1);
        row.cells.resize(13);
        row.cells[0].SetNumber(i + 1);
        row.cells[1].SetString("127.0.0.1:40000");
        row.cells[2].SetString("12345678901234567890");
        row.cells[3].SetNumber(1.0e6);
        row.cells[4].SetNumber(i % 2);
        row.cells[5].SetString("Reversi room " + std::to_string(i));
        row.cells[6].SetNumber(i % 8 + 1);
        row.cells[7].SetNumber(8);
        row.cells[8].SetNumber(0);
        char addresses[32] = "10.0.0.7";
        std::memcpy(addresses + 16, "192.168.1.5", 12);
        row.cells[9].SetBinary(addresses, sizeof(addresses));
        row.cells[10].SetNumber(25000 + i);
        row.cells[11].SetString("first to 40");
        row.cells[12].SetString(std::to_string(1000000 + i));
        table.rows.push_back(std::move(row));
    }
    return table;
}

void Ignore(const MessageDefinition&, const MessagePayload&, void*)
{
}

// What reading must at least do: every cell copied into a host entry, addresses cut apart.
void CopyCells(const DatabaseTable& table, std::vector<HostData>& hosts)
{
    hosts.clear();
    for (const DatabaseRow& row : table.rows)
    {
        const std::vector<DatabaseCell>& cells = row.cells;
        HostData host;
        host.useNat = static_cast<int32_t>(cells[4].number);
        host.gameType = "kesto";
        host.gameName = cells[5].bytes;
        host.connectedPlayers = static_cast<int32_t>(cells[6].number);
        host.playerLimit = static_cast<int32_t>(cells[7].number);
        host.passwordProtected = cells[8].number != 0;
        for (size_t offset = 0; offset < cells[9].bytes.size() && cells[9].bytes[offset] != '\0'; offset += 16)
            host.IP.emplace_back(cells[9].bytes.c_str() + offset, strnlen(cells[9].bytes.c_str() + offset, 16));
        host.port = static_cast<int32_t>(cells[10].number);
        host.comment = cells[11].bytes;
        host.guid = cells[12].bytes;
        hosts.push_back(std::move(host));
    }
}

void HostListArriving(benchmark::State& state)
{
    const DatabaseTable table = MakeTable();
    BitStream stream;
    stream.Write(static_cast<uint8_t>(ID_DATABASE_QUERY_REPLY));
    SerializeTable(table, stream);
    std::vector<uint8_t> bytes(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    RakPacket packet;
    packet.data = bytes.data();
    packet.length = static_cast<uint32_t>(bytes.size());
    MasterServerInterface client(kMemNetwork, ObjectCreationMode::Default);
    client.SetMessageObserver(&Ignore, nullptr);
    std::vector<HostData> copied;
    size_t hosts = 0;
    for (auto _ : state)
    {
        if (state.range(0) == 0)
        {
            client.ProcessPacket(packet);
            hosts = client.GetHostList().size();
        }
        else
        {
            CopyCells(table, copied);
            hosts = copied.size();
        }
        benchmark::DoNotOptimize(hosts);
    }
    if (hosts != kRows)
        state.SkipWithError("not every row became a host");
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(HostListArriving)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
