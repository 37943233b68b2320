#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Kits/Services/ServiceDelegates.h"

// The social client's stand-in. Offline, Init completes a frame later logged out and Login, API
// and Feed call back with an error text; scripted, Login succeeds, the permission query answers
// "publish_actions" declined or granted, DELETE answers {}, Logout turns the state false some
// frames later and each Feed answers the next scripted outcome. Calls before Init answer "not
// initialised"; a second Init is ignored; null callbacks are skipped.
namespace Kits
{
// What a call answers: an error text (null on success) and the response text.
struct FBResult : lintra::Object
{
    LINTRA_OBJECT(FBResult, lintra::Object)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, m_Error)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, m_Text)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_Error)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_Text)

    static FBResult* New(lintra::String* error, lintra::String* text);
};

struct FacebookDelegate : System::MulticastDelegate
{
    LINTRA_OBJECT(FacebookDelegate, System::MulticastDelegate)
    void Invoke(FBResult* result) { System::InvokeDelegate<void, FBResult*>(this, result); }
};

enum class HttpMethod : int32_t
{
    GET = 0,
    POST = 1,
    DELETE = 2,
};

struct FB : lintra::Object
{
    LINTRA_OBJECT(FB, lintra::Object)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, Init, ServiceAction* onInitComplete, HideGameDelegate* onHide,
                          lintra::String* authResponse)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, bool, get_IsLoggedIn)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::String*, get_UserId)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, Login, lintra::String* scope, FacebookDelegate* callback)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, Logout)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, API, lintra::String* query, HttpMethod method,
                          FacebookDelegate* callback, lintra::Object* formData)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, Feed, lintra::String* toId, lintra::String* link,
                          lintra::String* linkName, lintra::String* linkCaption, lintra::String* linkDescription,
                          lintra::String* picture, lintra::String* mediaSource, lintra::String* actionName,
                          lintra::String* actionLink, lintra::String* reference, lintra::Object* properties,
                          FacebookDelegate* callback)
};

void LinkFB();
} // namespace Kits
