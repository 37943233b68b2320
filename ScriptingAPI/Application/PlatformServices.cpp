#include "ScriptingAPI/Application/PlatformServices.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Core/AssetBundle.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
static const lintra::ClassDefinition& s_RemoteNotificationType = lintra::DefineValueType<RemoteNotificationType>(
    "KestoEngine.dll", "KestoEngine", "RemoteNotificationType", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_RemoteNotificationTypeNames = System::EnumMembers::DefineNames<RemoteNotificationType>(
    {{"None", RemoteNotificationType::None},
     {"Badge", RemoteNotificationType::Badge},
     {"Sound", RemoteNotificationType::Sound},
     {"Alert", RemoteNotificationType::Alert}},
    true);
static const lintra::ClassDefinition& s_TouchScreenKeyboardType = lintra::DefineValueType<TouchScreenKeyboardType>(
    "KestoEngine.dll", "KestoEngine", "TouchScreenKeyboardType", lintra::kClassPublic, nullptr,
    lintra::EnumBaseClass());

// clang-format off
LINTRA_CLASS(Event, "KestoEngine.dll", "KestoEngine", "Event", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_Current, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(s_MasterEvent, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_rawType, lintra::kMethodPublic)
    LINTRA_METHOD(get_type, lintra::kMethodPublic)
    LINTRA_METHOD(get_keyCode, lintra::kMethodPublic)
    LINTRA_METHOD(get_modifiers, lintra::kMethodPublic)
    LINTRA_METHOD(get_character, lintra::kMethodPublic)
    LINTRA_METHOD(PopEvent, lintra::kMethodPublic)
    LINTRA_METHOD(Use, lintra::kMethodPublic)
    LINTRA_METHOD(get_current, lintra::kMethodPublic)
    LINTRA_METHOD(set_current, lintra::kMethodPublic)
    LINTRA_METHOD(Internal_MakeMasterEventCurrent, lintra::kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(LocalNotification, "KestoEngine.dll", "KestoEngine", "LocalNotification", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
    LINTRA_STATIC_FIELD(m_NSReferenceDateTicks, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_CCTOR(StaticConstructor)
    LINTRA_METHOD(get_alertBody, lintra::kMethodPublic)
    LINTRA_METHOD(set_alertBody, lintra::kMethodPublic)
    LINTRA_METHOD(set_fireDate, lintra::kMethodPublic)
    LINTRA_METHOD(SetFireDate, lintra::kMethodPrivate)
    LINTRA_METHOD(InitWrapper, lintra::kMethodPrivate)
    LINTRA_METHOD(Destroy, lintra::kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(NotificationServices, "KestoEngine.dll", "KestoEngine", "NotificationServices", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(ScheduleLocalNotification, lintra::kMethodPublic)
    LINTRA_METHOD(CancelLocalNotification, lintra::kMethodPublic)
    LINTRA_METHOD(CancelAllLocalNotifications, lintra::kMethodPublic)
    LINTRA_METHOD(get_scheduledLocalNotifications, lintra::kMethodPublic)
    LINTRA_METHOD(ClearLocalNotifications, lintra::kMethodPublic)
    LINTRA_METHOD(RegisterForRemoteNotificationTypes, lintra::kMethodPublic)
LINTRA_END()
LINTRA_STRUCT(TouchScreenKeyboard_InternalConstructorHelperArguments, "KestoEngine.dll", "KestoEngine", "TouchScreenKeyboard_InternalConstructorHelperArguments", lintra::kClassNotPublic)
    LINTRA_FIELD(keyboardType, lintra::kFieldPublic)
    LINTRA_FIELD(autocorrection, lintra::kFieldPublic)
    LINTRA_FIELD(multiline, lintra::kFieldPublic)
    LINTRA_FIELD(secure, lintra::kFieldPublic)
    LINTRA_FIELD(alert, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_CLASS(TouchScreenKeyboard, "KestoEngine.dll", "KestoEngine", "TouchScreenKeyboard", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
    LINTRA_FIELD(m_ReadText, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_text, lintra::kMethodPublic)
    LINTRA_METHOD(set_text, lintra::kMethodPublic)
    LINTRA_METHOD(get_done, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(Ping, "KestoEngine.dll", "KestoEngine", "Ping", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(DestroyPing, lintra::kMethodPublic)
    LINTRA_METHOD(get_isDone, lintra::kMethodPublic)
    LINTRA_METHOD(get_time, lintra::kMethodPublic)
    LINTRA_METHOD(get_ip, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkPlatformServiceClasses()
{
}

// --- Event

Event* Event::s_Current = nullptr;
Event* Event::s_MasterEvent = nullptr;

Event* Event::get_current()
{
    if (s_Current == nullptr)
        Internal_MakeMasterEventCurrent();
    return s_Current;
}

void Event::set_current(Event* value)
{
    // Setting null goes back to the GUI state's own event.
    if (value == nullptr)
        value = s_MasterEvent != nullptr ? s_MasterEvent : get_current();
    s_Current = value;
    Internal_SetNativeEvent(value->m_Ptr);
}

void Event::Internal_MakeMasterEventCurrent()
{
    if (s_MasterEvent == nullptr)
    {
        // Made without its own record: it shows the GUI state's event, which lives for the run.
        s_MasterEvent = lintra::New<Event>(&lintra::ClassStorage<Event>());
        s_MasterEvent->m_Ptr = Internal_GetMasterEventPtr();
    }
    s_Current = s_MasterEvent;
    Internal_SetNativeEvent(s_MasterEvent->m_Ptr);
}

void Event::Internal_SetNativeEvent(intptr_t nativeEvent)
{
    static void (*s_Function)(intptr_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Event::Internal_SetNativeEvent(System.IntPtr)")(nativeEvent);
}

intptr_t Event::Internal_GetMasterEventPtr()
{
    static intptr_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Event::Internal_GetMasterEventPtr()")();
}

void Event::ctor()
{
    Init();
}

void Event::Finalize()
{
    Cleanup();
}

int32_t Event::get_rawType()
{
    static int32_t (*s_Function)(Event*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Event::get_rawType()")(this);
}

int32_t Event::get_type()
{
    static int32_t (*s_Function)(Event*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Event::get_type()")(this);
}

int32_t Event::GetTypeForControl(int32_t controlID)
{
    static int32_t (*s_Function)(Event*, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Event::GetTypeForControl(System.Int32)")(this, controlID);
}

Vector2 Event::get_mousePosition()
{
    Vector2 value;
    Internal_GetMousePosition(value);
    return value;
}

Vector2 Event::get_delta()
{
    Vector2 value;
    Internal_GetMouseDelta(value);
    return value;
}

int32_t Event::get_modifiers()
{
    static int32_t (*s_Function)(Event*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Event::get_modifiers()")(this);
}

char16_t Event::get_character()
{
    static char16_t (*s_Function)(Event*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Event::get_character()")(this);
}

int32_t Event::get_keyCode()
{
    static int32_t (*s_Function)(Event*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Event::get_keyCode()")(this);
}

lintra::String* Event::get_commandName()
{
    static lintra::String* (*s_Function)(Event*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Event::get_commandName()")(this);
}

void Event::Use()
{
    static void (*s_Function)(Event*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Event::Use()")(this);
}

bool Event::PopEvent(Event* outEvent)
{
    static int32_t (*s_Function)(Event*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Event::PopEvent(KestoEngine.Event)")(outEvent) != 0;
}

void Event::Init()
{
    static void (*s_Function)(Event*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Event::Init()")(this);
}

void Event::Cleanup()
{
    static void (*s_Function)(Event*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Event::Cleanup()")(this);
}

void Event::Internal_GetMousePosition(Vector2& value)
{
    static void (*s_Function)(Event*, Vector2*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Event::Internal_GetMousePosition(KestoEngine.Vector2&)")(this, &value);
}

void Event::Internal_GetMouseDelta(Vector2& value)
{
    static void (*s_Function)(Event*, Vector2*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Event::Internal_GetMouseDelta(KestoEngine.Vector2&)")(this, &value);
}

// --- Notifications

void LocalNotification::ctor()
{
    InitWrapper();
}

int64_t LocalNotification::m_NSReferenceDateTicks = 0;

void LocalNotification::StaticConstructor()
{
    m_NSReferenceDateTicks = System::DateTime::New(2001, 1, 1, 0, 0, 0, System::DateTimeKind::Utc).get_Ticks();
}

void LocalNotification::Finalize()
{
    lintra::TryFinally([this] { Destroy(); }, [this] { lintra::Object::Finalize(); });
}

lintra::String* LocalNotification::get_alertBody()
{
    static lintra::String* (*s_Function)(LocalNotification*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.LocalNotification::get_alertBody()")(this);
}

void LocalNotification::set_alertBody(lintra::String* value)
{
    static void (*s_Function)(LocalNotification*, lintra::String*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.LocalNotification::set_alertBody(System.String)")(this, value);
}

void LocalNotification::SetFireDate(double secondsSinceReferenceDate)
{
    static void (*s_Function)(LocalNotification*, double) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.LocalNotification::SetFireDate(System.Double)")(
        this, secondsSinceReferenceDate);
}

void LocalNotification::set_fireDate(System::DateTime value)
{
    lintra::EnsureClassInitialized(&lintra::ClassStorage<LocalNotification>());
    const int64_t ticks = value.ToUniversalTime().get_Ticks() - m_NSReferenceDateTicks;
    SetFireDate(static_cast<double>(ticks) / static_cast<double>(System::TimeSpan::TicksPerSecond));
}

void LocalNotification::InitWrapper()
{
    static void (*s_Function)(LocalNotification*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.LocalNotification::InitWrapper()")(this);
}

void LocalNotification::Destroy()
{
    static void (*s_Function)(LocalNotification*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.LocalNotification::Destroy()")(this);
}

void NotificationServices::ScheduleLocalNotification(LocalNotification* notification)
{
    static void (*s_Function)(LocalNotification*) = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.NotificationServices::ScheduleLocalNotification(KestoEngine.LocalNotification)")(
        notification);
}

void NotificationServices::CancelLocalNotification(LocalNotification* notification)
{
    static void (*s_Function)(LocalNotification*) = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.NotificationServices::CancelLocalNotification(KestoEngine.LocalNotification)")(
        notification);
}

void NotificationServices::CancelAllLocalNotifications()
{
    static void (*s_Function)() = nullptr;
    BindInternalCall(s_Function, "KestoEngine.NotificationServices::CancelAllLocalNotifications()")();
}

lintra::ArrayOf<LocalNotification*>* NotificationServices::get_scheduledLocalNotifications()
{
    static lintra::ArrayOf<LocalNotification*>* (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.NotificationServices::get_scheduledLocalNotifications()")();
}

void NotificationServices::ClearLocalNotifications()
{
    static void (*s_Function)() = nullptr;
    BindInternalCall(s_Function, "KestoEngine.NotificationServices::ClearLocalNotifications()")();
}

void NotificationServices::RegisterForRemoteNotificationTypes(RemoteNotificationType types)
{
    static void (*s_Function)(RemoteNotificationType) = nullptr;
    BindInternalCall(
        s_Function,
        "KestoEngine.NotificationServices::RegisterForRemoteNotificationTypes(KestoEngine.RemoteNotificationType)")(
        types);
}

// --- On-screen keyboard

void TouchScreenKeyboard::ctor(lintra::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                               bool multiline, bool secure, bool alert, lintra::String* textPlaceholder)
{
    TouchScreenKeyboard_InternalConstructorHelperArguments arguments;
    arguments.keyboardType = static_cast<uint32_t>(keyboardType);
    arguments.autocorrection = autocorrection ? 1 : 0;
    arguments.multiline = multiline ? 1 : 0;
    arguments.secure = secure ? 1 : 0;
    arguments.alert = alert ? 1 : 0;
    TouchScreenKeyboard_InternalConstructorHelper(arguments, text, textPlaceholder);
}

void TouchScreenKeyboard::Finalize()
{
    // The base finalizer has nothing to do, so a raise from Destroy leaves nothing undone.
    Destroy();
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(lintra::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline)
{
    return Open(text, keyboardType, autocorrection, multiline, false, false, System::StringMembers::FromUTF8(""));
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(lintra::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline, bool secure)
{
    return Open(text, keyboardType, autocorrection, multiline, secure, false, System::StringMembers::FromUTF8(""));
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(lintra::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline, bool secure, bool alert,
                                               lintra::String* textPlaceholder)
{
    auto* keyboard = lintra::New<TouchScreenKeyboard>(&lintra::ClassStorage<TouchScreenKeyboard>());
    keyboard->ctor(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
    return keyboard;
}

bool TouchScreenKeyboard::HardwareKeyboardPresent()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TouchScreenKeyboard::HardwareKeyboardPresent()")() != 0;
}

bool TouchScreenKeyboard::get_isSupported()
{
    switch (Application::get_platform())
    {
    case RuntimePlatform::IPhonePlayer:
    case RuntimePlatform::Android:
    case RuntimePlatform::WP8Player:
    case RuntimePlatform::BB10Player:
    case RuntimePlatform::TizenPlayer:
        return true;
    default:
        return false;
    }
}

lintra::String* TouchScreenKeyboard::get_text()
{
    static lintra::String* (*s_Function)(TouchScreenKeyboard*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TouchScreenKeyboard::get_text()")(this);
}

void TouchScreenKeyboard::set_text(lintra::String* value)
{
    static void (*s_Function)(TouchScreenKeyboard*, lintra::String*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TouchScreenKeyboard::set_text(System.String)")(this, value);
}

bool TouchScreenKeyboard::get_active()
{
    static int32_t (*s_Function)(TouchScreenKeyboard*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TouchScreenKeyboard::get_active()")(this) != 0;
}

void TouchScreenKeyboard::set_active(bool value)
{
    static void (*s_Function)(TouchScreenKeyboard*, int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TouchScreenKeyboard::set_active(System.Boolean)")(this, value ? 1 : 0);
}

bool TouchScreenKeyboard::get_done()
{
    static int32_t (*s_Function)(TouchScreenKeyboard*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TouchScreenKeyboard::get_done()")(this) != 0;
}

bool TouchScreenKeyboard::get_wasCanceled()
{
    static int32_t (*s_Function)(TouchScreenKeyboard*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TouchScreenKeyboard::get_wasCanceled()")(this) != 0;
}

void TouchScreenKeyboard::Destroy()
{
    static void (*s_Function)(TouchScreenKeyboard*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TouchScreenKeyboard::Destroy()")(this);
}

void TouchScreenKeyboard::set_hideInput(bool value)
{
    static void (*s_Function)(int32_t) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.TouchScreenKeyboard::set_hideInput(System.Boolean)")(value ? 1 : 0);
}

bool TouchScreenKeyboard::get_visible()
{
    static int32_t (*s_Function)() = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.TouchScreenKeyboard::get_visible()")() != 0;
}

void TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(
    TouchScreenKeyboard_InternalConstructorHelperArguments& arguments, lintra::String* text,
    lintra::String* textPlaceholder)
{
    static void (*s_Function)(TouchScreenKeyboard*, TouchScreenKeyboard_InternalConstructorHelperArguments*,
                              lintra::String*, lintra::String*) = nullptr;
    BindInternalCall(s_Function,
                     "KestoEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(KestoEngine."
                     "TouchScreenKeyboard_InternalConstructorHelperArguments&,System.String,System.String)")(
        this, &arguments, text, textPlaceholder);
}

// --- Ping

void Ping::Finalize()
{
    // The base finaliser runs also when releasing the native ping raises.
    lintra::TryFinally([this] { DestroyPing(); }, [this] { lintra::Object::Finalize(); });
}

void Ping::ctor(lintra::String* address)
{
    static void (*s_Function)(Ping*, lintra::String*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Ping::.ctor(System.String)")(this, address);
}

void Ping::DestroyPing()
{
    static void (*s_Function)(Ping*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Ping::DestroyPing()")(this);
}

bool Ping::get_isDone()
{
    static int32_t (*s_Function)(Ping*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Ping::get_isDone()")(this) != 0;
}

int32_t Ping::get_time()
{
    static int32_t (*s_Function)(Ping*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Ping::get_time()")(this);
}

lintra::String* Ping::get_ip()
{
    static lintra::String* (*s_Function)(Ping*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.Ping::get_ip()")(this);
}
} // namespace KestoEngine
