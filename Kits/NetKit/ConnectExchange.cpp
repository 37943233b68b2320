#include "Kits/NetKit/ConnectExchange.h"

#include "Kits/NetKit/MessageIdentifiers.h"

#include <cstring>

namespace connect_exchange
{
namespace
{
constexpr uint8_t kMagic[3] = {'K', 'N', 'K'};
constexpr uint8_t kRequestType = 1;
constexpr uint8_t kAnswerType = 2;

uint8_t* PutBigEndian(uint8_t* at, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        *at++ = static_cast<uint8_t>(value >> (8 * i));
    return at;
}

uint64_t GetBigEndian(const uint8_t*& at, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | *at++;
    return value;
}

uint8_t* PutHeader(uint8_t* at, uint8_t type)
{
    std::memcpy(at, kMagic, sizeof(kMagic));
    at[3] = kVersion;
    at[4] = type;
    return at + 5;
}

bool HasHeader(const uint8_t* data, size_t length, uint8_t type)
{
    return length >= 5 && std::memcmp(data, kMagic, sizeof(kMagic)) == 0 && data[3] == kVersion && data[4] == type;
}

bool IsAnswerCode(uint8_t code)
{
    return code == ID_CONNECTION_REQUEST_ACCEPTED || code == ID_ALREADY_CONNECTED ||
           code == ID_NO_FREE_INCOMING_CONNECTIONS || code == ID_CONNECTION_BANNED || code == ID_INVALID_PASSWORD;
}
} // namespace

size_t WriteRequest(const Request& request, uint8_t* output)
{
    uint8_t* at = PutHeader(output, kRequestType);
    at = PutBigEndian(at, request.guid.g, 8);
    at = PutBigEndian(at, request.clock, 8);
    *at++ = request.passwordLength;
    std::memcpy(at, request.password, request.passwordLength);
    return static_cast<size_t>(at - output) + request.passwordLength;
}

size_t WriteAnswer(const Answer& answer, uint8_t* output)
{
    uint8_t* at = PutHeader(output, kAnswerType);
    *at++ = answer.code;
    at = PutBigEndian(at, answer.guid.g, 8);
    at = PutBigEndian(at, answer.clock, 8);
    at = PutBigEndian(at, answer.seenAddress.binaryAddress, 4);
    at = PutBigEndian(at, answer.seenAddress.port, 2);
    return static_cast<size_t>(at - output);
}

bool ReadRequest(const uint8_t* data, size_t length, Request& request)
{
    if (length < kRequestHeaderSize || !HasHeader(data, length, kRequestType))
        return false;
    const uint8_t* at = data + 5;
    request.guid.g = GetBigEndian(at, 8);
    request.clock = GetBigEndian(at, 8);
    request.passwordLength = *at++;
    if (length != kRequestHeaderSize + request.passwordLength)
        return false;
    std::memcpy(request.password, at, request.passwordLength);
    return true;
}

bool ReadAnswer(const uint8_t* data, size_t length, Answer& answer)
{
    if (length != kAnswerSize || !HasHeader(data, length, kAnswerType) || !IsAnswerCode(data[5]))
        return false;
    const uint8_t* at = data + 6;
    answer.code = data[5];
    answer.guid.g = GetBigEndian(at, 8);
    answer.clock = GetBigEndian(at, 8);
    answer.seenAddress.binaryAddress = static_cast<uint32_t>(GetBigEndian(at, 4));
    answer.seenAddress.port = static_cast<uint16_t>(GetBigEndian(at, 2));
    return true;
}

bool PasswordsMatch(const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength)
{
    uint8_t difference = aLength == bLength ? 0 : 1;
    const size_t longest = aLength > bLength ? aLength : bLength;
    for (size_t i = 0; i < longest; ++i)
        difference |= static_cast<uint8_t>((i < aLength ? a[i] : 0) ^ (i < bLength ? b[i] : 0));
    return difference == 0;
}
} // namespace connect_exchange
