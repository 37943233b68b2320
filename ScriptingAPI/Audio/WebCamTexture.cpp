#include "ScriptingAPI/Audio/WebCamTexture.h"

#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(WebCamTexture, "KestoEngine.dll", "KestoEngine", "WebCamTexture", Texture, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(Play, lintra::kMethodPublic)
    LINTRA_METHOD(Pause, lintra::kMethodPublic)
    LINTRA_METHOD(Stop, lintra::kMethodPublic)
    LINTRA_METHOD(get_isPlaying, lintra::kMethodPublic)
    LINTRA_METHOD(get_didUpdateThisFrame, lintra::kMethodPublic)
    LINTRA_METHOD(Internal_CreateWebCamTexture, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkWebCamTextures()
{
}

void WebCamTexture::ctor()
{
    Texture::ctor();
    Internal_CreateWebCamTexture(this, lintra::NewStringUTF8(""), 0, 0, 0);
}

void WebCamTexture::Internal_CreateWebCamTexture(WebCamTexture* self, lintra::String* device, int32_t requestedWidth,
                                                 int32_t requestedHeight, int32_t maxFramerate)
{
    static void (*s_Function)(WebCamTexture*, lintra::String*, int32_t, int32_t, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.WebCamTexture::Internal_CreateWebCamTexture(KestoEngine.WebCamTexture,"
                                 "System.String,System.Int32,System.Int32,System.Int32)")(
        self, device, requestedWidth, requestedHeight, maxFramerate);
}

void WebCamTexture::Play()
{
    static void (*s_Function)(WebCamTexture*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.WebCamTexture::Play()")(this);
}

void WebCamTexture::Pause()
{
    static void (*s_Function)(WebCamTexture*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.WebCamTexture::Pause()")(this);
}

void WebCamTexture::Stop()
{
    static void (*s_Function)(WebCamTexture*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.WebCamTexture::Stop()")(this);
}

bool WebCamTexture::get_isPlaying()
{
    static int32_t (*s_Function)(WebCamTexture*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.WebCamTexture::get_isPlaying()")(this) != 0;
}

bool WebCamTexture::get_didUpdateThisFrame()
{
    static int32_t (*s_Function)(WebCamTexture*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.WebCamTexture::get_didUpdateThisFrame()")(this) != 0;
}
} // namespace KestoEngine
