#include "Kits/Prefs/Prefs.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Prefs/PrefsStore.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Core/Debug.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace Kits
{
// clang-format off
LINTRA_CLASS(Prefs, "KestoKits.dll", "Kits", "Prefs", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
LINTRA_END()
// clang-format on

namespace
{
std::unique_ptr<PrefsStore> s_Store;
std::string s_Folder;

void LogThroughDebug(PrefsStore::Severity severity, const std::string& message)
{
    lintra::String* text = System::StringMembers::FromUTF8(message);
    if (severity == PrefsStore::Severity::Error)
        KestoEngine::Debug::LogError(text);
    else
        KestoEngine::Debug::LogWarning(text);
}

std::string Key(lintra::String* key)
{
    if (key == nullptr)
        System::RaiseArgumentNull("key");
    return System::StringMembers::ToUTF8(key);
}

std::vector<int32_t> Values(lintra::ArrayOf<int32_t>* array)
{
    if (array == nullptr)
        return {};
    return std::vector<int32_t>(array->Elements(), array->Elements() + array->Length());
}

lintra::ArrayOf<int32_t>* NewArray(const std::vector<int32_t>& values)
{
    auto* array = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), static_cast<intptr_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        array->Elements()[i] = values[i];
    return array;
}

PrefsStore::Grid GridOf(lintra::ArrayOf<int32_t>* cells, int32_t columns)
{
    PrefsStore::Grid grid;
    grid.cells = Values(cells);
    grid.columns = columns > 0 ? columns : 0;
    grid.rows = grid.columns > 0 ? static_cast<int32_t>(grid.cells.size()) / grid.columns : 0;
    grid.cells.resize(static_cast<size_t>(grid.rows) * static_cast<size_t>(grid.columns));
    return grid;
}
} // namespace

void LinkPrefsClasses()
{
}

PrefsStore& SharedPrefsStore()
{
    if (!s_Store)
    {
        std::string folder = s_Folder;
        if (folder.empty())
        {
            folder = System::StringMembers::ToUTF8(KestoEngine::Application::get_persistentDataPath());
            // A first run finds no data folder yet; the save must still be written.
            std::error_code ignored;
            std::filesystem::create_directories(folder, ignored);
        }
        s_Store = std::make_unique<PrefsStore>(folder, &LogThroughDebug);
    }
    return *s_Store;
}

void ReopenSharedPrefsStore(const std::string& folder)
{
    s_Store.reset();
    s_Folder = folder;
}

lintra::String* Prefs::GetString(lintra::String* key, lintra::String* defaultValue)
{
    const std::string value =
        SharedPrefsStore().GetString(Key(key), defaultValue != nullptr ? System::StringMembers::ToUTF8(defaultValue) : "");
    return System::StringMembers::FromUTF8(value);
}

int32_t Prefs::GetInt(lintra::String* key, int32_t defaultValue)
{
    return SharedPrefsStore().GetInt(Key(key), defaultValue);
}

int64_t Prefs::GetLong(lintra::String* key, int64_t defaultValue)
{
    return SharedPrefsStore().GetLong(Key(key), defaultValue);
}

float Prefs::GetFloat(lintra::String* key, float defaultValue)
{
    return SharedPrefsStore().GetFloat(Key(key), defaultValue);
}

bool Prefs::GetBool(lintra::String* key, bool defaultValue)
{
    return SharedPrefsStore().GetBool(Key(key), defaultValue);
}

lintra::ArrayOf<int32_t>* Prefs::GetIntArray(lintra::String* key, lintra::ArrayOf<int32_t>* defaultValue)
{
    return NewArray(SharedPrefsStore().GetIntArray(Key(key), Values(defaultValue)));
}

lintra::ArrayOf<int32_t>* Prefs::GetGrid(lintra::String* key, lintra::ArrayOf<int32_t>* defaultCells, int32_t columns)
{
    return NewArray(SharedPrefsStore().GetGrid(Key(key), GridOf(defaultCells, columns)).cells);
}

void Prefs::SetString(lintra::String* key, lintra::String* value)
{
    SharedPrefsStore().SetString(Key(key), value != nullptr ? System::StringMembers::ToUTF8(value) : "");
}

void Prefs::SetInt(lintra::String* key, int32_t value)
{
    SharedPrefsStore().SetInt(Key(key), value);
}

void Prefs::SetLong(lintra::String* key, int64_t value)
{
    SharedPrefsStore().SetLong(Key(key), value);
}

void Prefs::SetFloat(lintra::String* key, float value)
{
    SharedPrefsStore().SetFloat(Key(key), value);
}

void Prefs::SetBool(lintra::String* key, bool value)
{
    SharedPrefsStore().SetBool(Key(key), value);
}

void Prefs::SetIntArray(lintra::String* key, lintra::ArrayOf<int32_t>* value)
{
    SharedPrefsStore().SetIntArray(Key(key), Values(value));
}

void Prefs::SetGrid(lintra::String* key, lintra::ArrayOf<int32_t>* cells, int32_t columns)
{
    SharedPrefsStore().SetGrid(Key(key), GridOf(cells, columns));
}

bool Prefs::HasKey(lintra::String* key)
{
    return SharedPrefsStore().HasKey(Key(key));
}

void Prefs::DeleteKey(lintra::String* key)
{
    SharedPrefsStore().DeleteKey(Key(key));
}

void Prefs::DeleteAll()
{
    SharedPrefsStore().DeleteAll();
}

void Prefs::Flush()
{
    SharedPrefsStore().Flush();
}
} // namespace Kits
