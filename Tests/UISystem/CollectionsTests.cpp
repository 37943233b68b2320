// The UI's shared containers and its change-detecting setters.
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Tests/Support/ManagedRaise.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Collections/IndexedSet.h"
#include "UI/Collections/ObjectPool.h"
#include "UI/Core/SetPropertyUtility.h"

#include <cmath>
#include <functional>
#include <limits>

namespace UISystemTests
{
namespace
{
using KestoEngine::UI::Collections::IndexedSet;
using TextSet = IndexedSet<lintra::Object*>;

// A set of a, b, c, d in that order.
TextSet* SetOfFour(lintra::Object* (&items)[4])
{
    TextSet* set = TextSet::New();
    const char* const names[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i)
    {
        items[i] = Text(names[i]);
        set->Add(items[i]);
    }
    return set;
}

std::string Order(TextSet* set)
{
    std::string order;
    for (int32_t i = 0; i < set->get_Count(); ++i)
    {
        order += Utf8(static_cast<lintra::String*>(set->get_Item(i)));
        // Every element is where the dictionary says it is.
        EXPECT_EQ(set->IndexOf(set->get_Item(i)), i);
    }
    return order;
}
} // namespace

TEST_F(UISystemTest, AnIndexedSetRemovesInConstantTimeByMovingTheLastElementIntoTheHole)
{
    const struct
    {
        const char* what;
        std::function<bool(TextSet*, lintra::Object* (&)[4])> change;
        bool answer;
        const char* order;
    } cases[] = {
        {"RemoveAt(1) of four", [](TextSet* s, auto&) { s->RemoveAt(1); return true; }, true, "adc"},
        {"RemoveAt of the last", [](TextSet* s, auto&) { s->RemoveAt(3); return true; }, true, "abc"},
        {"Remove(a)", [](TextSet* s, auto& items) { return s->Remove(items[0]); }, true, "dbc"},
        {"Remove of an absent item", [](TextSet* s, auto&) { return s->Remove(Text("x")); }, false, "abcd"},
        {"Add of a present item", [](TextSet* s, auto& items) { s->Add(items[2]); return true; }, true, "abcd"},
        {"indexer set", [](TextSet* s, auto& items) { s->set_Item(1, Text("e")); return !s->Contains(items[1]); }, true, "aecd"},
        {"RemoveAll of b and d",
         [](TextSet* s, auto&) {
             s->RemoveAll([](lintra::Object* o) {
                 const std::string text = Utf8(static_cast<lintra::String*>(o));
                 return text == "b" || text == "d";
             });
             return true;
         },
         true, "ac"},
        {"Sort descending",
         [](TextSet* s, auto&) {
             s->Sort([](lintra::Object* x, lintra::Object* y) {
                 return -Utf8(static_cast<lintra::String*>(x)).compare(Utf8(static_cast<lintra::String*>(y)));
             });
             return true;
         },
         true, "dcba"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        lintra::Object* items[4];
        TextSet* set = SetOfFour(items);
        EXPECT_EQ(c.change(set, items), c.answer);
        EXPECT_EQ(Order(set), c.order);
        EXPECT_EQ(set->m_Dictionary->get_Count(), set->get_Count()) << "no key outlives its element";
    }
    lintra::Object* items[4];
    TextSet* set = SetOfFour(items);
    set->RemoveAt(1);
    EXPECT_EQ(set->IndexOf(items[3]), 1) << "the moved element is found where it went";
    EXPECT_EQ(set->IndexOf(items[1]), -1);
}

TEST_F(UISystemTest, AnIndexedSetRefusesInsertionAndEnumeration)
{
    lintra::Object* items[4];
    TextSet* set = SetOfFour(items);
    const RaisedException insert = CatchRaise([&] { set->Insert(0, Text("e")); });
    EXPECT_EQ(insert.className, "System.NotSupportedException");
    EXPECT_EQ(insert.message, "Random Insertion is semantically invalid, since this structure does not guarantee ordering.");
    EXPECT_EQ(CatchRaise([&] { set->GetEnumerator(); }).className, "System.NotImplementedException");
    EXPECT_EQ(Order(set), "abcd");
    auto* copy = lintra::NewArrayOf<lintra::Object*>(lintra::ClassOf<lintra::Object*>(), 6);
    set->CopyTo(copy, 2);
    EXPECT_EQ(copy->Elements()[2], items[0]);
    EXPECT_EQ(copy->Elements()[5], items[3]);
}

TEST_F(UISystemTest, AnObjectPoolCountsWhatItMadeAndReportsAReleaseOfItsTopTwice)
{
    using Pool = KestoEngine::UI::ObjectPool<lintra::List<int32_t>*>;
    Pool* pool = Pool::New(nullptr, nullptr);
    lintra::List<int32_t>* first = pool->Get();
    lintra::List<int32_t>* second = pool->Get();
    EXPECT_NE(first, second);
    const struct
    {
        int all, active, inactive;
    } afterGets{pool->get_countAll(), pool->get_countActive(), pool->get_countInactive()};
    EXPECT_EQ(afterGets.all, 2);
    EXPECT_EQ(afterGets.active, 2);
    EXPECT_EQ(afterGets.inactive, 0);

    LogCapture log;
    pool->Release(first);
    EXPECT_EQ(pool->get_countInactive(), 1);
    EXPECT_EQ(pool->get_countActive(), 1);
    pool->Release(first);
    EXPECT_EQ(log.Count("Internal error. Trying to destroy object that is already released to pool."), 1);
    EXPECT_EQ(pool->Get(), first) << "the pool hands out its top first";
    EXPECT_EQ(pool->get_countAll(), 2) << "a pooled element is not made again";
}

TEST_F(UISystemTest, TheVertexPoolHandsOutClearedListsOfAtLeastThreeHundredVertices)
{
    auto* pool = KestoEngine::UI::Graphic::GetVboPool();
    auto* list = pool->Get();
    EXPECT_GE(list->get_Capacity(), 300);
    list->Add(KestoEngine::UIVertex::GetSimpleVert());
    pool->Release(list);
    EXPECT_EQ(list->get_Count(), 0) << "released lists come back empty";
    EXPECT_EQ(pool->Get(), list);
    pool->Release(list);
}

TEST_F(UISystemTest, SettersStoreAndReportOnlyARealChange)
{
    using KestoEngine::UI::SetPropertyUtility;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* what;
        float stored, assigned;
        bool changed;
    } floats[] = {{"NaN to NaN", nan, nan, false}, {"equal", 1.5f, 1.5f, false}, {"NaN to 0", nan, 0.0f, true},
                  {"0 to -0 equal", 0.0f, -0.0f, false}, {"1 to 2", 1.0f, 2.0f, true}};
    for (const auto& c : floats)
    {
        SCOPED_TRACE(c.what);
        float field = c.stored;
        EXPECT_EQ(SetPropertyUtility::SetStruct(field, c.assigned), c.changed);
        if (c.changed)
        {
            EXPECT_EQ(field, c.assigned);
        }
    }
    int32_t count = 3;
    EXPECT_FALSE(SetPropertyUtility::SetStruct(count, 3));
    EXPECT_TRUE(SetPropertyUtility::SetStruct(count, 4));
    EXPECT_EQ(count, 4);

    const KestoEngine::Color grey(0.5f, 0.5f, 0.5f, 1.0f);
    KestoEngine::Color color = grey;
    EXPECT_FALSE(SetPropertyUtility::SetColor(color, grey));
    const KestoEngine::Color oneUlp(std::nextafter(0.5f, 1.0f), 0.5f, 0.5f, 1.0f);
    EXPECT_TRUE(SetPropertyUtility::SetColor(color, oneUlp)) << "a one-ulp difference is a change";
    EXPECT_EQ(color.r, oneUlp.r);

    lintra::String* a = Text("a");
    const struct
    {
        const char* what;
        lintra::Object* stored;
        lintra::Object* assigned;
        bool changed;
    } classes[] = {{"null to null", nullptr, nullptr, false},
                   {"null to an object", nullptr, a, true},
                   {"an object to null", a, nullptr, true},
                   {"to an equal object", a, Text("a"), false},
                   {"to another object", a, Text("b"), true}};
    for (const auto& c : classes)
    {
        SCOPED_TRACE(c.what);
        lintra::Object* field = c.stored;
        EXPECT_EQ(SetPropertyUtility::SetClass(field, c.assigned), c.changed);
        if (c.changed)
        {
            EXPECT_EQ(field, c.assigned);
        }
    }
}
} // namespace UISystemTests
