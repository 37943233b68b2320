#pragma once

#include <cstdint>

// The first byte of every message the kit hands up. Identifiers up to 126 are the kit's; 127
// and above belong to the program that uses it.
enum KitMessageIdentifier : uint8_t
{
    ID_INTERNAL = 1,
    ID_RPC = 11,
    ID_CONNECTION_REQUEST_ACCEPTED = 14,
    ID_CONNECTION_ATTEMPT_FAILED = 15,
    ID_ALREADY_CONNECTED = 16,
    ID_NEW_INCOMING_CONNECTION = 17,
    ID_NO_FREE_INCOMING_CONNECTIONS = 18,
    ID_DISCONNECTION_NOTIFICATION = 19,
    ID_CONNECTION_LOST = 20,
    ID_RSA_PUBLIC_KEY_MISMATCH = 21,
    ID_CONNECTION_BANNED = 22,
    ID_INVALID_PASSWORD = 23,
    ID_MODIFIED_PACKET = 26,
    // Followed by the sender's kit clock in 8 bytes (milliseconds, big-endian, turned into the
    // receiver's clock on arrival) and the message's own identifier.
    ID_TIMESTAMP = 27,
    ID_PONG = 28,
    // Our own service messages: a punch-through request to the facilitator (target GUID) and its
    // answer to both sides (the other's GUID, address and whether this side asked).
    ID_NAT_PUNCHTHROUGH_REQUEST = 64,
    ID_NAT_CONNECT_AT = 65,
    ID_NAT_TARGET_NOT_CONNECTED = 69,
    ID_NAT_TARGET_UNRESPONSIVE = 71,
    ID_NAT_PUNCHTHROUGH_FAILED = 73,
    ID_NAT_PUNCHTHROUGH_SUCCEEDED = 74,
    // Our own host-list requests: a table query, a row update and a row removal (see
    // LightweightDatabaseClient.h); the answers are 78 to 80.
    ID_DATABASE_QUERY_REQUEST = 76,
    ID_DATABASE_UPDATE_ROW = 77,
    ID_DATABASE_QUERY_REPLY = 78,
    ID_DATABASE_UNKNOWN_TABLE = 79,
    ID_DATABASE_INCORRECT_PASSWORD = 80,
    ID_DATABASE_REMOVE_ROW = 81,
    // Our own: a host asks the connection tester what NAT it is behind, telling the address it
    // is bound at; the answer is 108 with the type in byte 1 (0 none, 1 full cone, 2 address
    // restricted, 3 port restricted, 4 symmetric).
    ID_NAT_TYPE_DETECTION_REQUEST = 107,
    ID_NAT_TYPE_DETECTION_RESULT = 108,
    ID_USER_PACKET_ENUM = 127,
    // A message relayed by a proxy: the real peer's inverted IPv4 address and port, then the message.
    ID_PROXY_RELAY = 134,
};

// Priority: high goes out at once, low with the next receive.
enum PacketPriority : uint8_t
{
    SYSTEM_PRIORITY = 0,
    HIGH_PRIORITY = 1,
    MEDIUM_PRIORITY = 2,
    LOW_PRIORITY = 3,
};

enum PacketReliability : uint8_t
{
    UNRELIABLE = 0,
    UNRELIABLE_SEQUENCED = 1,
    RELIABLE = 2,
    RELIABLE_ORDERED = 3,
};
