#include "Tools/NetServices/NetService.h"

std::unique_ptr<NetService> MakeNetService(const std::string& name, const NetServiceOptions& options)
{
    if (name == "master")
        return MakeMasterService();
    if (name == "facilitator")
        return MakeFacilitatorService();
    if (name == "proxy")
        return MakeProxyService(options);
    if (name == "tester")
        return MakeTesterService();
    return nullptr;
}

void WriteInvertedAddress(BitStream& stream, const PeerAddress& address)
{
    stream.Write(~address.binaryAddress);
    stream.Write(address.port);
}

bool ReadInvertedAddress(BitStream& stream, PeerAddress& address)
{
    uint32_t inverted = 0;
    if (!stream.Read(inverted) || !stream.Read(address.port))
        return false;
    address.binaryAddress = ~inverted;
    return true;
}
