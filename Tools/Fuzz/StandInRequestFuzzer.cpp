// libFuzzer driver for the classification-service stand-in's request reading: any bytes, fed
// in pieces as a socket hands them over, read as a request (its head, query and form body) or
// refused with an error status, never faulting; a read request then goes through the stand-in's
// routes (the service, the host files, the control paths) as kesto-service answers it.
//
// The first byte chooses the size of the pieces; the rest is what the connection carries.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/ServiceStandIn/HttpRequest.h"
#include "Tools/ServiceStandIn/ServiceStandIn.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace
{
const StandIn::StandInCatalogue* g_Catalogue = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    static const StandIn::StandInCatalogue catalogue = StandIn::GenerateStandInCatalogue(3);
    g_Catalogue = &catalogue;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t piece = 1 + data[0] % 64;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    StandIn::HttpLimits limits;
    limits.headBytes = 2048;
    limits.bodyBytes = 1024;
    StandIn::HttpRequestParser parser(limits);
    for (size_t at = 0; at < bytes.size() && parser.GetState() != StandIn::HttpRequestParser::State::Complete &&
                        parser.GetState() != StandIn::HttpRequestParser::State::Refused;
         at += piece)
        parser.Feed(bytes.substr(at, piece));
    if (parser.GetState() == StandIn::HttpRequestParser::State::Refused)
    {
        const int status = parser.RefusalStatus();
        if (status < 400 || status > 499 || parser.RefusalReason().empty())
            __builtin_trap();
        return 0;
    }
    if (parser.GetState() != StandIn::HttpRequestParser::State::Complete)
        return 0;
    const StandIn::HttpRequest& request = parser.Request();
    if (request.path.empty() || request.path[0] != '/' || request.body.size() > limits.bodyBytes ||
        request.target.compare(0, request.path.size(), request.path) != 0)
        __builtin_trap();
    std::vector<StandIn::FormField> fields;
    StandIn::ParseURLEncoded(request.query, fields);
    StandIn::ParseURLEncoded(request.body, fields);

    StandIn::StandInState state;
    std::string error;
    state.Open("", 3, error);
    StandIn::StandInFaults faults;
    StandIn::ServiceStandIn standIn(*g_Catalogue, state, faults);
    StandIn::HttpExchange exchange(request, -1);
    standIn.Handle(exchange);
    if (!exchange.IsAnswered())
        __builtin_trap();
    const StandIn::HttpAnswer& answer = exchange.TakeAnswer();
    if (answer.delivery != StandIn::HttpDelivery::Reset && (answer.response.status < 200 || answer.response.status > 599))
        __builtin_trap();
    return 0;
}
