#pragma once

#include "Kits/NetKit/PeerAddress.h"

#include <cstddef>
#include <cstdint>

// The kit's own connect exchange, on a channel of its own once the transport has a session:
// the connecting peer sends its identity, clock and password; the listening peer answers with
// acceptance or the reason it refuses (the kit identifier the connecting side reports), its
// identity and clock, and the address it sees the connecting peer at. Big-endian throughout:
//   request  "KNK" 1 | 1 | guid 8 | clock 8 | password length 1 | password
//   answer   "KNK" 1 | 2 | code 1 | guid 8 | clock 8 | IPv4 4 | port 2
namespace connect_exchange
{
constexpr uint8_t kVersion = 1;
constexpr size_t kMaxPasswordLength = 255;
constexpr size_t kRequestHeaderSize = 4 + 1 + 8 + 8 + 1;
constexpr size_t kMaxRequestSize = kRequestHeaderSize + kMaxPasswordLength;
constexpr size_t kAnswerSize = 4 + 1 + 1 + 8 + 8 + 4 + 2;

struct Request
{
    PeerGuid guid;
    uint64_t clock = 0;
    uint8_t passwordLength = 0;
    uint8_t password[kMaxPasswordLength] = {};
};

struct Answer
{
    // ID_CONNECTION_REQUEST_ACCEPTED, or the refusal: ID_ALREADY_CONNECTED,
    // ID_NO_FREE_INCOMING_CONNECTIONS, ID_CONNECTION_BANNED, ID_INVALID_PASSWORD.
    uint8_t code = 0;
    PeerGuid guid;
    uint64_t clock = 0;
    PeerAddress seenAddress;
};

// Each writes into output (kMaxRequestSize or kAnswerSize bytes) and answers the length.
size_t WriteRequest(const Request& request, uint8_t* output);
size_t WriteAnswer(const Answer& answer, uint8_t* output);
// False for anything but a whole message of this version; a request's password may not run
// past the message, an answer's code must be one of those above.
bool ReadRequest(const uint8_t* data, size_t length, Request& request);
bool ReadAnswer(const uint8_t* data, size_t length, Answer& answer);
// Whether two passwords are the same bytes, in time that does not depend on where they differ.
bool PasswordsMatch(const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength);
} // namespace connect_exchange
