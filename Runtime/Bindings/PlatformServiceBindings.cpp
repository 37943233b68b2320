#include "Runtime/Bindings/PlatformServiceBindings.h"

#include "Kits/Host/HostTextInput.h"
#include "Platform/iOS/OnScreenKeyboard.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Player/LevelLoadingHooks.h"
#include "ScriptingAPI/Application/PlatformServices.h"

namespace
{
OnScreenKeyboard* KeyboardOf(KestoEngine::TouchScreenKeyboard* self)
{
    return self != nullptr ? reinterpret_cast<OnScreenKeyboard*>(self->m_Ptr) : nullptr;
}

int32_t TouchScreenKeyboard_HardwareKeyboardPresent()
{
    return HostHasHardwareKeyboard() ? 1 : 0;
}

void TouchScreenKeyboard_Destroy(KestoEngine::TouchScreenKeyboard* self)
{
    OnScreenKeyboard* keyboard = KeyboardOf(self);
    if (keyboard == nullptr)
        return;
    self->m_Ptr = 0;
    delete keyboard;
}

void TouchScreenKeyboard_InternalConstructorHelper(
    KestoEngine::TouchScreenKeyboard* self, KestoEngine::TouchScreenKeyboard_InternalConstructorHelperArguments* arguments,
    ScriptingString text, ScriptingString placeholder)
{
    CheckNotNullOrRaise(self);
    CheckNotNullOrRaise(arguments);
    // A second construction lets go of the keyboard it held instead of leaking it.
    TouchScreenKeyboard_Destroy(self);
    auto* keyboard = new OnScreenKeyboard(ScriptingStringToUTF8OrEmpty(text), static_cast<int32_t>(arguments->keyboardType),
                                          arguments->autocorrection != 0, arguments->multiline != 0,
                                          arguments->secure != 0, arguments->alert != 0,
                                          ScriptingStringToUTF8OrEmpty(placeholder));
    self->m_Ptr = reinterpret_cast<intptr_t>(keyboard);
}

// Asked several times a frame by an input field: the string made at the last change is handed
// out again while the shell's text stays the same (strings never change, so sharing is safe).
ScriptingString TouchScreenKeyboard_get_text(KestoEngine::TouchScreenKeyboard* self)
{
    OnScreenKeyboard* keyboard = KeyboardOf(self);
    if (keyboard == nullptr)
        return ScriptingStringNew("");
    if (keyboard->ReadText() || self->m_ReadText == nullptr)
        self->m_ReadText = ScriptingStringNew(keyboard->GetReadText().c_str());
    return self->m_ReadText;
}

void TouchScreenKeyboard_set_text(KestoEngine::TouchScreenKeyboard* self, ScriptingString text)
{
    if (OnScreenKeyboard* keyboard = KeyboardOf(self))
        keyboard->SetText(ScriptingStringToUTF8OrEmpty(text));
}

int32_t TouchScreenKeyboard_get_active(KestoEngine::TouchScreenKeyboard* self)
{
    const OnScreenKeyboard* keyboard = KeyboardOf(self);
    return keyboard != nullptr && keyboard->IsActive() ? 1 : 0;
}

void TouchScreenKeyboard_set_active(KestoEngine::TouchScreenKeyboard* self, int32_t value)
{
    if (OnScreenKeyboard* keyboard = KeyboardOf(self))
        keyboard->SetActive(value != 0);
}

int32_t TouchScreenKeyboard_get_done(KestoEngine::TouchScreenKeyboard* self)
{
    const OnScreenKeyboard* keyboard = KeyboardOf(self);
    return keyboard != nullptr && keyboard->IsDone() ? 1 : 0;
}

int32_t TouchScreenKeyboard_get_wasCanceled(KestoEngine::TouchScreenKeyboard* self)
{
    const OnScreenKeyboard* keyboard = KeyboardOf(self);
    return keyboard != nullptr && keyboard->WasCanceled() ? 1 : 0;
}

void TouchScreenKeyboard_set_hideInput(int32_t value)
{
    OnScreenKeyboard::SetInputHidden(value != 0);
}

int32_t TouchScreenKeyboard_get_visible()
{
    return OnScreenKeyboard::IsVisible() ? 1 : 0;
}

PingStarter s_PingStarter = nullptr;

PingRecord* PingOf(KestoEngine::Ping* self)
{
    return self != nullptr ? reinterpret_cast<PingRecord*>(self->m_Ptr) : nullptr;
}

void Ping_DestroyPing(KestoEngine::Ping* self)
{
    PingRecord* record = PingOf(self);
    if (record == nullptr)
        return;
    self->m_Ptr = 0;
    record->Release();
}

void Ping_ctor(KestoEngine::Ping* self, ScriptingString address)
{
    CheckNotNullOrRaise(self);
    // A second construction lets go of the record it held instead of leaking it.
    Ping_DestroyPing(self);
    auto* record = new PingRecord();
    record->address = ScriptingStringToUTF8OrEmpty(address);
    self->m_Ptr = reinterpret_cast<intptr_t>(record);
    if (s_PingStarter != nullptr)
        s_PingStarter(*record);
}

int32_t Ping_get_isDone(KestoEngine::Ping* self)
{
    PingRecord* record = PingOf(self);
    if (record == nullptr)
        return 0;
    std::lock_guard<std::mutex> lock(record->mutex);
    return record->done ? 1 : 0;
}

int32_t Ping_get_time(KestoEngine::Ping* self)
{
    PingRecord* record = PingOf(self);
    if (record == nullptr)
        return -1;
    std::lock_guard<std::mutex> lock(record->mutex);
    return record->done ? record->time : -1;
}

ScriptingString Ping_get_ip(KestoEngine::Ping* self)
{
    PingRecord* record = PingOf(self);
    // The address is set before the worker sees the record and never changes.
    return ScriptingStringNew(record != nullptr ? record->address.c_str() : "");
}
} // namespace

void SetPingStarter(PingStarter starter)
{
    s_PingStarter = starter;
}

void PingRecord::Complete(int32_t milliseconds)
{
    std::lock_guard<std::mutex> lock(mutex);
    time = milliseconds;
    done = true;
}

void PingRecord::Retain()
{
    std::lock_guard<std::mutex> lock(mutex);
    ++referenceCount;
}

void PingRecord::Release()
{
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        last = --referenceCount == 0;
    }
    if (last)
        delete this;
}

void RegisterPlatformServiceBindings()
{
    GetLevelLoadingHooks().hideOnScreenKeyboard = &OnScreenKeyboard::Hide;
    RegisterInternalCall("KestoEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper",
                         &TouchScreenKeyboard_InternalConstructorHelper);
    RegisterInternalCall("KestoEngine.TouchScreenKeyboard::Destroy", &TouchScreenKeyboard_Destroy);
    RegisterInternalCall("KestoEngine.TouchScreenKeyboard::HardwareKeyboardPresent",
                         &TouchScreenKeyboard_HardwareKeyboardPresent);
    RegisterInternalCall("KestoEngine.TouchScreenKeyboard::get_text", &TouchScreenKeyboard_get_text);
    RegisterInternalCall("KestoEngine.TouchScreenKeyboard::set_text", &TouchScreenKeyboard_set_text);
    RegisterInternalCall("KestoEngine.TouchScreenKeyboard::get_active", &TouchScreenKeyboard_get_active);
    RegisterInternalCall("KestoEngine.TouchScreenKeyboard::set_active", &TouchScreenKeyboard_set_active);
    RegisterInternalCall("KestoEngine.TouchScreenKeyboard::get_done", &TouchScreenKeyboard_get_done);
    RegisterInternalCall("KestoEngine.TouchScreenKeyboard::get_wasCanceled", &TouchScreenKeyboard_get_wasCanceled);
    RegisterInternalCall("KestoEngine.TouchScreenKeyboard::set_hideInput", &TouchScreenKeyboard_set_hideInput);
    RegisterInternalCall("KestoEngine.TouchScreenKeyboard::get_visible", &TouchScreenKeyboard_get_visible);
    RegisterInternalCall("KestoEngine.Ping::DestroyPing", &Ping_DestroyPing);
    RegisterInternalCall("KestoEngine.Ping::.ctor", &Ping_ctor);
    RegisterInternalCall("KestoEngine.Ping::get_isDone", &Ping_get_isDone);
    RegisterInternalCall("KestoEngine.Ping::get_time", &Ping_get_time);
    RegisterInternalCall("KestoEngine.Ping::get_ip", &Ping_get_ip);
}
