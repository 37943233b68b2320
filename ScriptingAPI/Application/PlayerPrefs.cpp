#include "ScriptingAPI/Application/PlayerPrefs.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(PlayerPrefsException, "KestoEngine.dll", "KestoEngine", "PlayerPrefsException", lintra::Exception, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(PlayerPrefs, "KestoEngine.dll", "KestoEngine", "PlayerPrefs", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(SetInt, lintra::kMethodPublic)
    LINTRA_METHOD(GetInt, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkPlayerPrefsClasses()
{
}

void PlayerPrefsException::ctor(lintra::String* error)
{
    _message = error;
}

void PlayerPrefs::SetInt(lintra::String* key, int32_t value)
{
    if (!TrySetInt(key, value))
        lintra::RaiseNew<PlayerPrefsException>("Could not store preference value");
}

int32_t PlayerPrefs::GetInt(lintra::String* key, int32_t defaultValue)
{
    static int32_t (*s_Function)(lintra::String*, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.PlayerPrefs::GetInt(System.String,System.Int32)")(key,
                                                                                                      defaultValue);
}

bool PlayerPrefs::TrySetInt(lintra::String* key, int32_t value)
{
    static int32_t (*s_Function)(lintra::String*, int32_t) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)")(key, value) !=
           0;
}
} // namespace KestoEngine
