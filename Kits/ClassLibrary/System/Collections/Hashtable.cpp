#include "Kits/ClassLibrary/System/Collections/Hashtable.h"

namespace System::Collections
{
// clang-format off
LINTRA_CLASS(Hashtable, lintra::kCorlibName, "System.Collections", "Hashtable", Object, lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(m_Table, lintra::kFieldPrivate)
LINTRA_END()
// clang-format on

Hashtable* Hashtable::New()
{
    auto* table = lintra::New<Hashtable>(&lintra::ClassStorage<Hashtable>());
    table->m_Table = Table::New();
    return table;
}

Object* Hashtable::get_Item(Object* key)
{
    Object* value = nullptr;
    m_Table->TryGetValue(key, value);
    return value;
}
} // namespace System::Collections
