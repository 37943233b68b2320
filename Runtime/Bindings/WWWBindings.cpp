#include "Runtime/Bindings/WWWBindings.h"

#include "Platform/iOS/WWW.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/ScreenReadPermission.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Application/PlatformServices.h"

#include <cstring>
#include <string>

namespace
{
// Requests made for the download cache hand their data only to asset bundles.
constexpr int kCachedRequestKind = 2;
constexpr int kAccessAllowedPolicy = 1;

::WWW* RequestOrRaise(KestoEngine::WWW* self)
{
    if (self == nullptr || self->m_Ptr == 0)
        RaiseNullReferenceException("WWW class has already been disposed.");
    return reinterpret_cast<::WWW*>(self->m_Ptr);
}

// Names and values alternate; a trailing name without its value is dropped, and a later equal
// name wins.
WWWHeaders HeadersFrom(lintra::ArrayOf<lintra::String*>* headers)
{
    WWWHeaders map;
    if (headers == nullptr)
        return map;
    const int32_t length = headers->Length();
    for (int32_t i = 0; i < length - 1; i += 2)
        map[ScriptingStringToUTF8OrEmpty(headers->Elements()[i])] = ScriptingStringToUTF8OrEmpty(headers->Elements()[i + 1]);
    return map;
}

void WWW_InitWWW(KestoEngine::WWW* self, lintra::String* url, lintra::ArrayOf<uint8_t>* postData,
                 lintra::ArrayOf<lintra::String*>* headers)
{
    CheckNotNullOrRaise(self);
    const std::string address = ScriptingStringToUTF8OrEmpty(url);
    const void* data = postData != nullptr ? postData->Elements() : nullptr;
    const int length = postData != nullptr ? postData->Length() : -1;
    // A request already held is let go rather than leaked.
    if (self->m_Ptr != 0)
        reinterpret_cast<::WWW*>(self->m_Ptr)->Release();
    self->m_Ptr = reinterpret_cast<intptr_t>(CreateWWW(address.c_str(), data, length, HeadersFrom(headers)));
}

void WWW_InitCachedWWW(KestoEngine::WWW* self, lintra::String* url, int32_t version, uint32_t crc)
{
    CheckNotNullOrRaise(self);
    const std::string address = ScriptingStringToUTF8OrEmpty(url);
    if (self->m_Ptr != 0)
        reinterpret_cast<::WWW*>(self->m_Ptr)->Release();
    self->m_Ptr = reinterpret_cast<intptr_t>(CreateWWW(address.c_str(), nullptr, -1, {}, true, version, crc));
}

void WWW_DestroyWWW(KestoEngine::WWW* self, int32_t cancel)
{
    if (self == nullptr)
        return;
    auto* request = reinterpret_cast<::WWW*>(self->m_Ptr);
    self->m_Ptr = 0;
    if (request == nullptr)
        return;
    if (cancel != 0)
        request->Cancel();
    request->Release();
}

int32_t WWW_get_isDone(KestoEngine::WWW* self)
{
    return RequestOrRaise(self)->IsDone() ? 1 : 0;
}

float WWW_get_progress(KestoEngine::WWW* self)
{
    return RequestOrRaise(self)->GetProgress();
}

ScriptingString WWW_get_error(KestoEngine::WWW* self)
{
    const char* error = RequestOrRaise(self)->GetError();
    return error != nullptr ? ScriptingStringNew(error) : nullptr;
}

ScriptingString WWW_get_responseHeadersString(KestoEngine::WWW* self)
{
    return ScriptingStringNew(RequestOrRaise(self)->GetResponseHeaders().c_str());
}

lintra::ArrayOf<uint8_t>* NewBytes(const uint8_t* data, size_t size)
{
    auto* bytes = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(size));
    if (size > 0)
        std::memcpy(bytes->Elements(), data, size);
    return bytes;
}

lintra::ArrayOf<uint8_t>* WWW_get_bytes(KestoEngine::WWW* self)
{
    ::WWW* request = RequestOrRaise(self);
    if (request->GetType() == kCachedRequestKind)
    {
        ReportLogMessage("WWWCached data can only be accessed using the assetBundle property!", 0, __FILE__, __LINE__,
                         kLogModeError, 0);
        return nullptr;
    }
    if (request->GetSecurityPolicy() != kAccessAllowedPolicy)
        RaiseSecurityException("No valid crossdomain policy available to allow access");
    if (!request->IsDone())
        return NewBytes(nullptr, 0);
    const uint8_t* data = request->GetData();
    return NewBytes(data, data != nullptr ? request->GetSize() : 0);
}
// A texture of the downloaded image file; one that shows a failed load while the download runs.
ScriptingObject WWW_GetTexture(KestoEngine::WWW* self, int32_t markNonReadable)
{
    ::WWW* request = RequestOrRaise(self);
    if (request->GetType() == kCachedRequestKind)
    {
        ReportLogMessage("WWWCached data can only be accessed using the assetBundle property!", 0, __FILE__, __LINE__,
                         kLogModeError, 0);
        return nullptr;
    }
    Texture2D* texture = CreateTexture2DFromScript(2, 2, kTexFormatARGB32, false, false, 0);
    if (texture == nullptr)
        return nullptr;
    if (!request->IsDone())
        texture->LoadImage(nullptr, 0, 0, false);
    else
    {
        const uint8_t* data = request->GetData();
        texture->LoadImage(data, data != nullptr ? request->GetSize() : 0, 0, markNonReadable != 0);
        if (request->GetSecurityPolicy() != kAccessAllowedPolicy)
        {
            texture->SetReadAllowed(false);
            ForbidScreenRead();
        }
    }
    return CreateOrGetScriptingWrapper(texture);
}
} // namespace

void RegisterWWWBindings()
{
    RegisterInternalCall("KestoEngine.WWW::InitWWW", &WWW_InitWWW);
    RegisterInternalCall("KestoEngine.WWW::InitCachedWWW", &WWW_InitCachedWWW);
    RegisterInternalCall("KestoEngine.WWW::DestroyWWW", &WWW_DestroyWWW);
    RegisterInternalCall("KestoEngine.WWW::get_isDone", &WWW_get_isDone);
    RegisterInternalCall("KestoEngine.WWW::get_progress", &WWW_get_progress);
    RegisterInternalCall("KestoEngine.WWW::get_error", &WWW_get_error);
    RegisterInternalCall("KestoEngine.WWW::get_responseHeadersString", &WWW_get_responseHeadersString);
    RegisterInternalCall("KestoEngine.WWW::get_bytes", &WWW_get_bytes);
    RegisterInternalCall("KestoEngine.WWW::GetTexture", &WWW_GetTexture);
}
