#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>
#include <string>

class PrefsStore;

// The scripts' face of the save-file store (PrefsStore): one store per process, kept in the
// application's persistent data folder and opened on first use. Its messages go to the log
// through Debug. Grids travel as their cells row by row with the column count beside them.
namespace Kits
{
struct Prefs : lintra::Object
{
    LINTRA_OBJECT(Prefs, lintra::Object)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::String*, GetString, lintra::String* key, lintra::String* defaultValue)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, int32_t, GetInt, lintra::String* key, int32_t defaultValue)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, int64_t, GetLong, lintra::String* key, int64_t defaultValue)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, float, GetFloat, lintra::String* key, float defaultValue)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, bool, GetBool, lintra::String* key, bool defaultValue)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::ArrayOf<int32_t>*, GetIntArray, lintra::String* key,
                          lintra::ArrayOf<int32_t>* defaultValue)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, lintra::ArrayOf<int32_t>*, GetGrid, lintra::String* key,
                          lintra::ArrayOf<int32_t>* defaultCells, int32_t columns)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, SetString, lintra::String* key, lintra::String* value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, SetInt, lintra::String* key, int32_t value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, SetLong, lintra::String* key, int64_t value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, SetFloat, lintra::String* key, float value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, SetBool, lintra::String* key, bool value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, SetIntArray, lintra::String* key, lintra::ArrayOf<int32_t>* value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, SetGrid, lintra::String* key, lintra::ArrayOf<int32_t>* cells,
                          int32_t columns)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, bool, HasKey, lintra::String* key)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, DeleteKey, lintra::String* key)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, DeleteAll)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, Flush)
};

// The process's store; made on first use in Application.persistentDataPath.
PrefsStore& SharedPrefsStore();
// Drops the process's store (memory only, nothing is written) so that the next use opens the
// file in the given folder; an empty folder means Application.persistentDataPath.
void ReopenSharedPrefsStore(const std::string& folder);

void LinkPrefsClasses();
} // namespace Kits
