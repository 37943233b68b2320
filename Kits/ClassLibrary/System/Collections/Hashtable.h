#pragma once

#include "Kits/ClassLibrary/System/Collections/Dictionary.h"

// System.Collections.Hashtable: object keys and values, keys compared by their own Equals and
// GetHashCode. Reading a missing key answers null; a null key raises
// System.ArgumentNullException. Translated code walks the entries with a range for, in entry
// order, each as a DictionaryEntry.
namespace System::Collections
{
struct DictionaryEntry
{
    Object* _key;
    Object* _value;
    Object* get_Key() const { return _key; }
    Object* get_Value() const { return _value; }
};

struct Hashtable : Object
{
    LINTRA_OBJECT(Hashtable, Object)
    using Table = Generic::Dictionary<Object*, Object*>;
    Table* m_Table;

    static Hashtable* New();
    int32_t get_Count() { return m_Table->get_Count(); }
    Object* get_Item(Object* key);
    // Adds the key, or replaces the value of the key already there.
    void set_Item(Object* key, Object* value) { m_Table->set_Item(key, value); }
    // A key already there raises System.ArgumentException.
    void Add(Object* key, Object* value) { m_Table->Add(key, value); }
    bool ContainsKey(Object* key) { return m_Table->ContainsKey(key); }
    bool Remove(Object* key) { return m_Table->Remove(key); }
    void Clear() { m_Table->Clear(); }

    struct EntryOf
    {
        static DictionaryEntry Of(Table* table, int32_t entry)
        {
            return {table->_slots.keys->Elements()[entry], table->_values->Elements()[entry]};
        }
    };
    Table::Iterator<EntryOf> begin() { return Table::Iterator<EntryOf>(m_Table, 0); }
    Table::Iterator<EntryOf> end() { return Table::Iterator<EntryOf>(m_Table, m_Table->_slots.count); }
};
} // namespace System::Collections
