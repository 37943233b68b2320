#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Web/WWW.h"
#include "ScriptingAPI/Web/WWWForm.h"

#include <cstdint>

// One web request of the classification client: a GET, or a POST of a form, through WWW. An
// address that may not be asked is refused at once, as a failed request with the reason as its
// error; a request unanswered for longer than its time-out fails and is cancelled. The
// client's coroutines poll IsDone once a frame.
namespace Game
{
enum class CelAddressRule : int32_t
{
    // The service's requests carry the account: https, or plain http to this machine only.
    Service = 0,
    // The game host's files and the slides: http or https.
    Web = 1,
};

struct CelRequest : lintra::Object
{
    LINTRA_OBJECT(CelRequest, lintra::Object)

    // The request in flight; null when the address was refused.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::WWW*, www)
    // Why the request failed before or without an answer (refused, timed out); null otherwise.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, failure)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, deadline)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, timeoutSeconds)

    // A null form makes a GET.
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, CelRequest*, Start, lintra::String* url, KestoEngine::WWWForm* form,
                          CelAddressRule rule, int32_t timeoutSeconds)
    // Why the address may not be asked under the rule; null when it may.
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::String*, AddressRefusal, lintra::String* url, CelAddressRule rule)
    // The address as it may be written in a log: without its query, fragment and credentials.
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::String*, AddressForLog, lintra::String* url)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, IsDone)
    // Whether the request is done and failed.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, Failed)
    // Null or empty on success.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_error)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_text)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::ArrayOf<uint8_t>*, get_bytes)
    // The response headers as "NAME: value" pairs; the values of the fields that carry
    // credentials (Set-Cookie, Authorization, Proxy-Authorization, WWW-Authenticate) are
    // "<redacted>".
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, HeadersForLog)
    // Cancels a request still in flight and lets the web request go.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Dispose)
};
} // namespace Game
