#include "Kits/NetKit/NatTypeDetector.h"

#include "Kits/NetKit/RakPeer.h"

bool NatTypeDetector::Start(const PeerAddress& tester)
{
    if (m_Peer == nullptr)
        return false;
    const PeerAddress own = m_Peer->GetOwnAddress();
    BitStream request;
    request.Write(static_cast<uint8_t>(ID_NAT_TYPE_DETECTION_REQUEST));
    request.Write(own.binaryAddress);
    request.Write(own.port);
    return m_Peer->Send(request, HIGH_PRIORITY, RELIABLE, 0, tester, false);
}

uint8_t NatTypeDetector::Classify(const PeerAddress& claimed, const PeerAddress& seen)
{
    if (claimed == seen)
        return 0;
    return claimed.port != seen.port ? 4 : 1;
}

bool NatTypeDetector::ReadRequest(const uint8_t* data, uint32_t length, PeerAddress& claimed)
{
    BitStream stream(data, length);
    uint8_t identifier = 0;
    return stream.Read(identifier) && identifier == ID_NAT_TYPE_DETECTION_REQUEST &&
           stream.Read(claimed.binaryAddress) && stream.Read(claimed.port);
}
