#include "Kits/ClassLibrary/System/Collections/Dictionary.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Tests/ClassLibrary/ClassLibraryTestSupport.h"
#include "Tests/Lintra/LintraTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace System;
using System::Collections::Generic::Dictionary;
namespace SM = System::StringMembers;

namespace
{
template <class V>
std::vector<std::string> KeysOf(Dictionary<String*, V>* dictionary)
{
    std::vector<std::string> keys;
    for (String* key : dictionary->get_Keys())
        keys.push_back(SM::ToUTF8(key));
    return keys;
}

// A key class whose equality is its own: two objects with the same id are one key.
struct IdKey : Object
{
    LINTRA_OBJECT(IdKey, Object)
    int32_t id;
    static IdKey* Make(int32_t id)
    {
        IdKey* key = lintra::New<IdKey>(&lintra::ClassStorage<IdKey>());
        key->id = id;
        return key;
    }
    bool Equals(Object* other) override
    {
        IdKey* that = lintra::As<IdKey>(other);
        return that != nullptr && that->id == id;
    }
    int32_t GetHashCode() override { return id % 3; } // collisions on purpose
};
// A translated struct with its own equality that ignores its cached label.
struct TileKey
{
    int32_t row;
    int32_t column;
    int32_t label;
    bool Equals(TileKey other) { return row == other.row && column == other.column; }
    int32_t GetHashCode() { return row * 5 + column; }
};

// clang-format off
LINTRA_STRUCT(TileKey, "Assembly-CSharp.dll", "CollectionTests", "TileKey", lintra::kClassPublic)
    LINTRA_FIELD(row, lintra::kFieldPublic)
    LINTRA_FIELD(column, lintra::kFieldPublic)
    LINTRA_FIELD(label, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_CLASS(IdKey, "Assembly-CSharp.dll", "CollectionTests", "IdKey", Object, lintra::kClassPublic)
    LINTRA_FIELD(id, lintra::kFieldPublic)
LINTRA_END()
// clang-format on
} // namespace

TEST(Dictionary, EnumeratesInInsertionOrderLikeTheAnalyticsQuery)
{
    auto* data = Dictionary<String*, String*>::New();
    data->Add(S("Level number"), S("7"));
    data->Add(S("Highest level achieved"), S("12"));
    data->Add(S("_p"), S("Random_ID_ABC"));
    data->Add(S("_n"), S("Reversi level won"));
    EXPECT_EQ(KeysOf(data), (std::vector<std::string>{"Level number", "Highest level achieved", "_p", "_n"}));
    std::vector<std::string> pairs;
    for (auto pair : *data)
        pairs.push_back(SM::ToUTF8(pair.get_Key()) + "=" + SM::ToUTF8(pair.get_Value()));
    EXPECT_EQ(pairs, (std::vector<std::string>{"Level number=7", "Highest level achieved=12", "_p=Random_ID_ABC", "_n=Reversi level won"}));
    std::vector<std::string> values;
    for (String* value : data->get_Values())
        values.push_back(SM::ToUTF8(value));
    EXPECT_EQ(values, (std::vector<std::string>{"7", "12", "Random_ID_ABC", "Reversi level won"}));
    // Replacing a value keeps the key's place.
    data->set_Item(S("Level number"), S("8"));
    EXPECT_EQ(KeysOf(data).front(), "Level number");
    EXPECT_EQ(SM::ToUTF8(data->get_Item(S("Level number"))), "8");
}

TEST(Dictionary, ARemovedEntryIsReusedByTheNextInsertionMostRecentFirst)
{
    auto* dictionary = Dictionary<String*, int32_t>::New();
    for (const char* key : {"a", "b", "c", "d"})
        dictionary->Add(S(key), 0);
    EXPECT_TRUE(dictionary->Remove(S("b")));
    EXPECT_TRUE(dictionary->Remove(S("d")));
    EXPECT_FALSE(dictionary->Remove(S("b")));
    dictionary->Add(S("x"), 1); // takes d's entry, the last freed
    dictionary->Add(S("y"), 2); // takes b's
    dictionary->Add(S("z"), 3); // a new entry at the end
    EXPECT_EQ(KeysOf(dictionary), (std::vector<std::string>{"a", "y", "c", "x", "z"}));
    EXPECT_EQ(dictionary->get_Count(), 5);
    dictionary->Clear();
    EXPECT_EQ(dictionary->get_Count(), 0);
    dictionary->Add(S("q"), 4);
    dictionary->Add(S("a"), 5);
    EXPECT_EQ(KeysOf(dictionary), (std::vector<std::string>{"q", "a"}));
}

// The order the class library gives after any mix of adds and removes, checked against a
// plain model of its entry table over random operations (many growths and reuses).
TEST(Dictionary, OrderFollowsTheEntryTableModelOverRandomOperations)
{
    struct Model
    {
        std::vector<int32_t> entries; // key per entry, -1 when free
        std::vector<size_t> freed;    // most recent last
        void Add(int32_t key)
        {
            if (!freed.empty())
            {
                entries[freed.back()] = key;
                freed.pop_back();
            }
            else
                entries.push_back(key);
        }
        bool Remove(int32_t key)
        {
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i] == key)
                {
                    entries[i] = -1;
                    freed.push_back(i);
                    return true;
                }
            return false;
        }
        std::vector<int32_t> Order() const
        {
            std::vector<int32_t> order;
            for (int32_t key : entries)
                if (key >= 0)
                    order.push_back(key);
            return order;
        }
    };
    std::mt19937 random(1234);
    auto* dictionary = Dictionary<int32_t, int32_t>::New();
    Model model;
    for (int step = 0; step < 5000; ++step)
    {
        const int32_t key = static_cast<int32_t>(random() % 400);
        if (random() % 3 == 0)
            EXPECT_EQ(dictionary->Remove(key), model.Remove(key));
        else if (!dictionary->ContainsKey(key))
        {
            dictionary->Add(key, key * 2);
            model.Add(key);
        }
    }
    std::vector<int32_t> order;
    for (auto pair : *dictionary)
    {
        EXPECT_EQ(pair.value, pair.key * 2);
        order.push_back(pair.key);
    }
    EXPECT_EQ(order, model.Order());
    EXPECT_EQ(dictionary->get_Count(), static_cast<int32_t>(order.size()));
}

TEST(Dictionary, MisuseRaisesTheClassLibrarysExceptions)
{
    auto* dictionary = Dictionary<String*, int32_t>::New();
    dictionary->Add(S("one"), 1);
    EXPECT_EQ(RaisedMessage<Collections::Generic::KeyNotFoundException>([&] { dictionary->get_Item(S("two")); }),
              "The given key was not present in the dictionary.");
    EXPECT_EQ(RaisedMessage<ArgumentException>([&] { dictionary->Add(S("one"), 2); }),
              "An item with the same key has already been added.");
    EXPECT_EQ(RaisedMessage<ArgumentNullException>([&] { dictionary->get_Item(nullptr); }),
              "Value cannot be null.\nParameter name: key");
    RaisedMessage<ArgumentNullException>([&] { dictionary->Add(nullptr, 1); });
    RaisedMessage<ArgumentNullException>([&] { dictionary->ContainsKey(nullptr); });
    RaisedMessage<ArgumentOutOfRangeException>([&] { Dictionary<int32_t, int32_t>::New(-1); });
    EXPECT_EQ(dictionary->get_Item(S("one")), 1); // the failed Add left the value alone
    EXPECT_EQ(dictionary->get_Count(), 1);
}

TEST(Dictionary, ChangingItWhileEnumeratingRaisesAtTheNextStep)
{
    auto* dictionary = Dictionary<int32_t, int32_t>::New();
    for (int32_t i = 0; i < 3; ++i)
        dictionary->Add(i, i);
    const std::string message = RaisedMessage<InvalidOperationException>([&] {
        for (auto pair : *dictionary)
            dictionary->set_Item(pair.key + 10, 0);
    });
    EXPECT_EQ(message, "Collection was modified; enumeration operation may not execute.");
    RaisedMessage<InvalidOperationException>([&] {
        for (int32_t key : dictionary->get_Keys())
            dictionary->Remove(key);
    });
}

TEST(Dictionary, LookupsAndQueries)
{
    auto* dictionary = Dictionary<String*, Object*>::New(10);
    Object* boxed = lintra::BoxValue(42);
    dictionary->set_Item(S("answer"), boxed);
    dictionary->set_Item(S("nothing"), nullptr);
    Object* found = nullptr;
    EXPECT_TRUE(dictionary->TryGetValue(S("answer"), found));
    EXPECT_EQ(found, boxed);
    EXPECT_FALSE(dictionary->TryGetValue(S("question"), found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(dictionary->ContainsKey(S("nothing")));
    EXPECT_TRUE(dictionary->ContainsValue(nullptr));
    EXPECT_TRUE(dictionary->ContainsValue(lintra::BoxValue(42))); // equal boxes are equal values
    EXPECT_FALSE(dictionary->ContainsValue(lintra::BoxValue(43)));

    auto* keys = lintra::NewArrayOf<String*>(lintra::ClassOf<String*>(), 3);
    dictionary->get_Keys().CopyTo(keys, 1);
    EXPECT_EQ(keys->Elements()[0], nullptr);
    EXPECT_EQ(SM::ToUTF8(keys->Elements()[1]), "answer");
    EXPECT_EQ(SM::ToUTF8(keys->Elements()[2]), "nothing");
    RaisedMessage<ArgumentException>([&] { dictionary->get_Keys().CopyTo(keys, 2); });
    RaisedMessage<ArgumentNullException>([&] { dictionary->get_Values().CopyTo(nullptr, 0); });
}

// Keys compare as EqualityComparer<T>.Default does.
TEST(Dictionary, KeysAreEqualByTheirOwnEquality)
{
    auto* byObject = Dictionary<Object*, int32_t>::New();
    byObject->Add(IdKey::Make(1), 10);
    byObject->Add(IdKey::Make(4), 40); // same hash as 1
    byObject->Add(lintra::BoxValue(7), 70);
    byObject->Add(S("seven"), 77);
    EXPECT_EQ(byObject->get_Item(IdKey::Make(4)), 40);
    EXPECT_EQ(byObject->get_Item(IdKey::Make(1)), 10);
    EXPECT_EQ(byObject->get_Item(lintra::BoxValue(7)), 70);
    EXPECT_EQ(byObject->get_Item(S("seven")), 77);
    EXPECT_FALSE(byObject->ContainsKey(lintra::BoxValue(int64_t{7}))); // another type is another key
    RaisedMessage<ArgumentException>([&] { byObject->Add(IdKey::Make(1), 0); });

    auto* byReal = Dictionary<double, int32_t>::New();
    byReal->Add(0.0, 1);
    byReal->Add(std::nan(""), 2);
    EXPECT_EQ(byReal->get_Item(-0.0), 1);
    EXPECT_EQ(byReal->get_Item(std::nan("")), 2);

    auto* byTile = Dictionary<TileKey, int32_t>::New();
    byTile->Add(TileKey{2, 3, 100}, 17);
    EXPECT_EQ(byTile->get_Item(TileKey{2, 3, 0}), 17);
    EXPECT_FALSE(byTile->ContainsKey(TileKey{3, 2, 100}));

    auto* byChar = Dictionary<char16_t, int32_t>::New();
    byChar->Add(u'a', 1);
    EXPECT_FALSE(byChar->ContainsKey(u'A'));
}

TEST(Dictionary, EntriesLiveAsLongAsTheDictionary)
{
    uint32_t handle = 0;
    lintratest::OnThrowawayThread([&] {
        auto* dictionary = Dictionary<String*, String*>::New();
        for (int i = 0; i < 200; ++i)
            dictionary->Add(S(("key" + std::to_string(i)).c_str()), S(("value" + std::to_string(i)).c_str()));
        handle = lintra::GCHandleNew(dictionary);
    });
    lintra::CollectGarbage();
    lintratest::OnThrowawayThread([&] {
        auto* dictionary = static_cast<Dictionary<String*, String*>*>(lintra::GCHandleGetTarget(handle));
        ASSERT_EQ(dictionary->get_Count(), 200);
        for (int i = 0; i < 200; i += 37)
            EXPECT_EQ(SM::ToUTF8(dictionary->get_Item(S(("key" + std::to_string(i)).c_str()))), "value" + std::to_string(i));
    });
    lintra::GCHandleFree(handle);
}

TEST(Dictionary, IsAGenericInstanceOfTheCoreLibrary)
{
    auto* dictionary = Dictionary<String*, int32_t>::New();
    EXPECT_EQ(lintra::ClassFullName(dictionary->klass), "System.Collections.Generic.Dictionary`2<System.String,System.Int32>");
}
