#include "Modules/Audio/WebCamTextureBindings.h"

#include "Modules/Audio/AudioInternalCall.h"
#include "Modules/Audio/WebCamTexture.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"

#include <cstdint>
#include <string>

namespace
{
void WebCamTexture_Internal_CreateWebCamTexture(ScriptingObjectPtr self, lintra::String* device, int32_t requestedWidth,
                                                int32_t requestedHeight, int32_t maxFramerate)
{
    CheckNotNullOrRaise(self);
    WebCamTexture* texture = ConstructEngineObject<WebCamTexture>(kMemBaseObject, ObjectCreationMode::Default);
    AssignNewInstanceID(texture);
    texture->Reset();
    texture->SetDevice(ScriptingStringIsNull(device) ? std::string() : ScriptingStringToUTF8(device));
    texture->SetRequestedSize(requestedWidth, requestedHeight);
    texture->SetRequestedFPS(static_cast<float>(maxFramerate));
    ConnectScriptingWrapper(self, texture);
    texture->Awaken(AwakeMode::CreatedFromCode);
}

void WebCamTexture_Play(ScriptingObjectPtr self)
{
    ScriptingObjectToOrThrow<WebCamTexture>(self)->Play();
}

void WebCamTexture_Pause(ScriptingObjectPtr self)
{
    ScriptingObjectToOrThrow<WebCamTexture>(self)->Pause();
}

void WebCamTexture_Stop(ScriptingObjectPtr self)
{
    ScriptingObjectToOrThrow<WebCamTexture>(self)->Stop();
}

int32_t WebCamTexture_get_isPlaying(ScriptingObjectPtr self)
{
    return ScriptingObjectToOrThrow<WebCamTexture>(self)->IsPlaying() ? 1 : 0;
}

int32_t WebCamTexture_get_didUpdateThisFrame(ScriptingObjectPtr self)
{
    return ScriptingObjectToOrThrow<WebCamTexture>(self)->WasUpdatedThisFrame() ? 1 : 0;
}
} // namespace

void RegisterWebCamTextureBindings()
{
    RegisterAudioCall("KestoEngine.WebCamTexture::Internal_CreateWebCamTexture",
                      &WebCamTexture_Internal_CreateWebCamTexture);
    RegisterAudioCall("KestoEngine.WebCamTexture::Play", &WebCamTexture_Play);
    RegisterAudioCall("KestoEngine.WebCamTexture::Pause", &WebCamTexture_Pause);
    RegisterAudioCall("KestoEngine.WebCamTexture::Stop", &WebCamTexture_Stop);
    RegisterAudioCall("KestoEngine.WebCamTexture::get_isPlaying", &WebCamTexture_get_isPlaying);
    RegisterAudioCall("KestoEngine.WebCamTexture::get_didUpdateThisFrame", &WebCamTexture_get_didUpdateThisFrame);
}
