#pragma once

#include "Kits/ClassLibrary/System/DateTime.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Web/WWW.h"

#include <cstdint>

// The scripting API's handles on services of the platform shell (web requests are in
// ScriptingAPI/Web): GUI event records, notifications, the on-screen keyboard, pings and Game
// Center. Each class owns one native record through its pointer field, created and released by
// its own internal calls.
namespace KestoEngine
{
struct AssetBundle;
struct Texture2D;

// An immediate-mode GUI event record. The current event of a GUI pass is the master event,
// whose record is the GUI state's own.
struct Event : lintra::Object
{
    LINTRA_OBJECT(Event, lintra::Object)
    intptr_t m_Ptr;

    static Event* s_Current;
    static Event* s_MasterEvent;
    static Event* get_current();
    static void set_current(Event* value);
    static void Internal_MakeMasterEventCurrent();
    static void Internal_SetNativeEvent(intptr_t nativeEvent);
    static intptr_t Internal_GetMasterEventPtr();

    void ctor();
    void Finalize() override;
    int32_t get_rawType();
    int32_t get_type();
    int32_t GetTypeForControl(int32_t controlID);
    Vector2 get_mousePosition();
    Vector2 get_delta();
    int32_t get_modifiers();
    char16_t get_character();
    int32_t get_keyCode();
    lintra::String* get_commandName();
    void Use();
    static bool PopEvent(Event* outEvent);

    void Init();
    void Cleanup();
    void Internal_GetMousePosition(Vector2& value);
    void Internal_GetMouseDelta(Vector2& value);
};

// The alert kinds a remote notification may use (flags).
enum class RemoteNotificationType : int32_t
{
    None = 0,
    Badge = 1,
    Sound = 2,
    Alert = 4,
};

// One local notification of the platform: a fire date and an alert text. The host's
// notification lives behind m_Ptr from construction until finalisation.
struct LocalNotification : lintra::Object
{
    LINTRA_OBJECT(LocalNotification, lintra::Object)
    intptr_t m_Ptr;
    // The ticks of 2001-01-01 00:00:00 UTC, the platform's reference date.
    static int64_t m_NSReferenceDateTicks;

    void ctor();
    static void StaticConstructor();
    // Releases the host's notification, then the base finaliser runs whatever Destroy raised.
    void Finalize() override;
    lintra::String* get_alertBody();
    void set_alertBody(lintra::String* value);
    void SetFireDate(double secondsSinceReferenceDate);
    // The moment it fires (a local or unspecified date-time is taken as local time), passed
    // as seconds since the reference date with the fraction kept.
    void set_fireDate(System::DateTime value);

    void InitWrapper();
    void Destroy();
};

struct NotificationServices : lintra::Object
{
    LINTRA_OBJECT(NotificationServices, lintra::Object)
    // A null notification raises System.NullReferenceException "(null)".
    static void ScheduleLocalNotification(LocalNotification* notification);
    static void CancelLocalNotification(LocalNotification* notification);
    static void CancelAllLocalNotifications();
    static lintra::ArrayOf<LocalNotification*>* get_scheduledLocalNotifications();
    static void ClearLocalNotifications();
    static void RegisterForRemoteNotificationTypes(RemoteNotificationType notificationTypes);
};

// The keyboard options handed to the native constructor; the flags are 1 or 0.
struct TouchScreenKeyboard_InternalConstructorHelperArguments
{
    uint32_t keyboardType = 0;
    uint32_t autocorrection = 0;
    uint32_t multiline = 0;
    uint32_t secure = 0;
    uint32_t alert = 0;
};

enum class TouchScreenKeyboardType : int32_t
{
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
};

struct TouchScreenKeyboard : lintra::Object
{
    LINTRA_OBJECT(TouchScreenKeyboard, lintra::Object)
    intptr_t m_Ptr;
    // The text last read from the engine, handed out again while the keyboard's text is unchanged.
    lintra::String* m_ReadText;

    void ctor(lintra::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
              bool secure, bool alert, lintra::String* textPlaceholder);
    void Finalize() override;
    static TouchScreenKeyboard* Open(lintra::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline);
    static TouchScreenKeyboard* Open(lintra::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline, bool secure);
    static TouchScreenKeyboard* Open(lintra::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline, bool secure, bool alert, lintra::String* textPlaceholder);
    static bool get_isSupported();
    // Whether the platform has the machine's keyboard (a desktop window): text fields then edit
    // in place, whatever isSupported says.
    static bool HardwareKeyboardPresent();
    lintra::String* get_text();
    void set_text(lintra::String* value);
    bool get_active();
    void set_active(bool value);
    bool get_done();
    bool get_wasCanceled();
    void Destroy();
    static void set_hideInput(bool value);
    static bool get_visible();

    void TouchScreenKeyboard_InternalConstructorHelper(TouchScreenKeyboard_InternalConstructorHelperArguments& arguments,
                                                       lintra::String* text, lintra::String* textPlaceholder);
};

// A ping of an address through the networking module; `time` is -1 until it is done.
struct Ping : lintra::Object
{
    LINTRA_OBJECT(Ping, lintra::Object)
    intptr_t m_Ptr;

    void ctor(lintra::String* address);
    void Finalize() override;
    void DestroyPing();
    bool get_isDone();
    int32_t get_time();
    lintra::String* get_ip();
};

void LinkPlatformServiceClasses();
} // namespace KestoEngine
