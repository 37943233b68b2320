#pragma once

class RakPeer;
struct RakPacket;

// Something attached to a peer that sees each message before the program does and works once
// per receive (NAT punch-through, host lists, connection tests stand on this).
class RakPlugin
{
public:
    virtual ~RakPlugin() = default;
    virtual void OnAttach(RakPeer&) {}
    virtual void OnDetach(RakPeer&) {}
    virtual void Update(RakPeer&) {}
    // True when the plug-in took the message: the program does not see it.
    virtual bool OnReceive(RakPeer&, RakPacket&) { return false; }
};
