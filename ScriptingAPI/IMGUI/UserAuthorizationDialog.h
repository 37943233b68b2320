#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Rect.h"

// The engine's built-in dialog asking the user to allow web-camera and microphone use, drawn
// with the immediate-mode GUI. The GUI dispatcher puts it on a game object of its own while a
// request is pending and removes it once there is none; the dialog answers the request through
// Application.ReplyToUserAuthorizationRequest.
namespace KestoEngine
{
struct Texture;

struct UserAuthorizationDialog : MonoBehaviour
{
    LINTRA_OBJECT(UserAuthorizationDialog, MonoBehaviour)

    static constexpr int32_t width = 385;
    static constexpr int32_t height = 155;

    Rect windowRect;
    Texture* warningIcon;

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnGUI)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, DoUserAuthorizationDialog, int32_t windowID)
};

// The window's title and the request texts by mode (1 web camera, 2 microphone, 3 both).
inline constexpr const char* kUserAuthorizationDialogTitle = "Kesto Web Player Authorization Request";
const char* UserAuthorizationRequestText(int32_t mode);

// Named by the scripting API's registration so that this file's registrations are linked in.
void LinkUserAuthorizationDialogClasses();
} // namespace KestoEngine
