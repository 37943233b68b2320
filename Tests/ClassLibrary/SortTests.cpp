#include "Kits/ClassLibrary/System/Array.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Tests/ClassLibrary/ClassLibraryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace System;
using System::Collections::Generic::IComparer;
using System::Collections::Generic::List;
namespace SM = System::StringMembers;

namespace
{
struct Orderings : Object
{
    LINTRA_OBJECT(Orderings, Object)
    static int32_t Descending(int32_t a, int32_t b) { return b - a; }
    static int32_t Failing(int32_t, int32_t) { lintra::RaiseNew<NotSupportedException>("no order"); }
};

// A translated comparer class: IComparer<string> by length.
struct ByLength : Object
{
    LINTRA_OBJECT(ByLength, Object)
    int32_t Compare(String* a, String* b) { return a->length - b->length; }
    static ByLength* Make() { return lintra::New<ByLength>(&lintra::ClassStorage<ByLength>()); }
};

// A translated class ordered by IComparable.
struct Score : Object
{
    LINTRA_OBJECT(Score, Object)
    int32_t points;
    int32_t CompareTo(Object* other) { return points - lintra::Cast<Score>(other)->points; }
    static Score* Make(int32_t points)
    {
        Score* score = lintra::New<Score>(&lintra::ClassStorage<Score>());
        score->points = points;
        return score;
    }
};

// clang-format off
LINTRA_CLASS(Orderings, "Assembly-CSharp.dll", "SortTests", "Orderings", Object, lintra::kClassPublic)
    LINTRA_METHOD(Descending, lintra::kMethodPublic)
    LINTRA_METHOD(Failing, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(ByLength, "Assembly-CSharp.dll", "SortTests", "ByLength", Object, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(IComparer<String*>)
    LINTRA_METHOD(Compare, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(Score, "Assembly-CSharp.dll", "SortTests", "Score", Object, lintra::kClassPublic)
    LINTRA_IMPLEMENTS(System::IComparable)
    LINTRA_FIELD(points, lintra::kFieldPublic)
    LINTRA_METHOD(CompareTo, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

template <class T>
List<T>* ListOf(std::initializer_list<T> items)
{
    List<T>* list = List<T>::New();
    for (const T& item : items)
        list->Add(item);
    return list;
}

List<String*>* Texts(std::initializer_list<const char*> texts)
{
    List<String*>* list = List<String*>::New();
    for (const char* text : texts)
        list->Add(SM::FromUTF8(text));
    return list;
}

std::vector<std::string> TextsOf(List<String*>* list)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < list->get_Count(); ++i)
        texts.push_back(SM::ToUTF8(list->get_Item(i)));
    return texts;
}

template <class T>
std::vector<T> ItemsOf(List<T>* list)
{
    std::vector<T> items;
    for (int32_t i = 0; i < list->get_Count(); ++i)
        items.push_back(list->get_Item(i));
    return items;
}
} // namespace

TEST(ListSort, DefaultComparerOrdersNumbersAndStringsAsTheClassLibrary)
{
    auto* numbers = ListOf<int32_t>({5, -3, 12, 0, 5, INT32_MIN, INT32_MAX});
    numbers->Sort();
    EXPECT_EQ(ItemsOf(numbers), (std::vector<int32_t>{INT32_MIN, -3, 0, 5, 5, 12, INT32_MAX}));

    // NaN comes before every number.
    auto* reals = ListOf<float>({1.5f, NAN, -INFINITY, 0.0f, -2.0f});
    reals->Sort();
    const std::vector<float> sorted = ItemsOf(reals);
    EXPECT_TRUE(std::isnan(sorted[0]));
    EXPECT_EQ(std::vector<float>(sorted.begin() + 1, sorted.end()), (std::vector<float>{-INFINITY, -2.0f, 0.0f, 1.5f}));

    // Strings in the invariant culture's order: letters by their alphabet whatever their case,
    // lower case first among equals; punctuation and digits before letters.
    auto* words = Texts({"b", "B", "apple", "A", "a", "Zebra", "10", "9", "_x", "\xc3\xa9t\xc3\xa9", "ete"});
    words->Sort();
    EXPECT_EQ(TextsOf(words),
              (std::vector<std::string>{"_x", "10", "9", "a", "A", "apple", "b", "B", "ete", "\xc3\xa9t\xc3\xa9", "Zebra"}));
    auto* withNull = ListOf<String*>({SM::FromUTF8("x"), nullptr, SM::FromUTF8("")});
    withNull->Sort();
    EXPECT_EQ(withNull->get_Item(0), nullptr);
    EXPECT_EQ(SM::ToUTF8(withNull->get_Item(1)), "");
}

TEST(ListSort, TakesEveryKindOfComparer)
{
    auto* numbers = ListOf<int32_t>({3, 1, 2});
    numbers->Sort(Comparison<int32_t>::New<&Orderings::Descending>());
    EXPECT_EQ(ItemsOf(numbers), (std::vector<int32_t>{3, 2, 1}));
    numbers->Sort([](int32_t a, int32_t b) { return a - b; });
    EXPECT_EQ(ItemsOf(numbers), (std::vector<int32_t>{1, 2, 3}));

    auto* words = Texts({"ccc", "a", "bb"});
    words->Sort(ByLength::Make()); // the class's Compare, directly
    EXPECT_EQ(TextsOf(words), (std::vector<std::string>{"a", "bb", "ccc"}));
    words = Texts({"ccc", "a", "bb"});
    Object* asInterface = ByLength::Make(); // through IComparer<string>
    words->Sort(asInterface);
    EXPECT_EQ(TextsOf(words), (std::vector<std::string>{"a", "bb", "ccc"}));
    words->Sort(static_cast<IComparer<String*>*>(nullptr)); // null: the default comparer
    EXPECT_EQ(TextsOf(words), (std::vector<std::string>{"a", "bb", "ccc"}));

    auto* scores = ListOf<Score*>({Score::Make(30), Score::Make(10), Score::Make(20)});
    scores->Sort(); // IComparable
    EXPECT_EQ(scores->get_Item(0)->points, 10);
    EXPECT_EQ(scores->get_Item(2)->points, 30);
    auto* boxes = ListOf<Object*>({lintra::BoxValue(2.5), lintra::BoxValue(-1.0), lintra::BoxValue(0.5)});
    boxes->Sort();
    EXPECT_EQ(lintra::Unbox<double>(boxes->get_Item(0)), -1.0);
    EXPECT_EQ(lintra::Unbox<double>(boxes->get_Item(2)), 2.5);
}

TEST(ListSort, AFailingComparerSurfacesAsInvalidOperationWithTheCause)
{
    struct Case
    {
        const char* what;
        std::function<void()> sort;
        lintra::ClassInfo* inner;
    };
    auto* numbers = ListOf<int32_t>({3, 1, 2});
    auto* plain = ListOf<Object*>({lintra::New<Object>(&lintra::ClassStorage<Object>()), lintra::New<Object>(&lintra::ClassStorage<Object>())});
    auto* words = Texts({"b", "a"});
    const std::vector<Case> cases = {
        {"a raising delegate", [&] { numbers->Sort(Comparison<int32_t>::New<&Orderings::Failing>()); },
         &lintra::ClassStorage<NotSupportedException>()},
        {"objects without IComparable", [&] { plain->Sort(); }, &lintra::ClassStorage<ArgumentException>()},
        {"an object that is no IComparer", [&] { words->Sort(static_cast<Object*>(Score::Make(1))); },
         &lintra::ClassStorage<InvalidCastException>()},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.sort();
            ADD_FAILURE() << c.what << ": nothing raised";
        }
        catch (lintra::ManagedException& thrown)
        {
            EXPECT_TRUE(lintra::ExceptionIsInstance(thrown, &lintra::ClassStorage<InvalidOperationException>())) << c.what;
            EXPECT_EQ(MessageOf(thrown), "Failed to compare two elements in the array.") << c.what;
            Exception* inner = ExceptionMembers::get_InnerException(static_cast<Exception*>(thrown.Get()));
            ASSERT_NE(inner, nullptr) << c.what;
            EXPECT_EQ(inner->klass, c.inner) << c.what;
        }
    }
    EXPECT_EQ(RaisedMessage<ArgumentNullException>([&] { numbers->Sort(static_cast<Comparison<int32_t>*>(nullptr)); }),
              "Value cannot be null.\nParameter name: comparison");
}

// Large inputs against std::sort; a comparer that answers at random must not leave the range.
TEST(ListSort, SortsLargeInputsAndSurvivesAnInconsistentComparer)
{
    std::mt19937 random(99);
    for (int32_t size : {0, 1, 2, 15, 16, 17, 100, 5000})
    {
        auto* list = List<int32_t>::New();
        std::vector<int32_t> expected;
        for (int32_t i = 0; i < size; ++i)
        {
            const int32_t value = static_cast<int32_t>(random() % 1000) - 500;
            list->Add(value);
            expected.push_back(value);
        }
        list->Sort();
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(ItemsOf(list), expected) << size;
        // Already sorted and reversed inputs (the quicksort's bad cases) stay right.
        list->Sort([](int32_t a, int32_t b) { return b < a ? -1 : (a < b ? 1 : 0); });
        std::reverse(expected.begin(), expected.end());
        ASSERT_EQ(ItemsOf(list), expected) << size;
    }
    auto* list = List<int32_t>::New();
    for (int32_t i = 0; i < 3000; ++i)
        list->Add(i);
    list->Sort([&](int32_t, int32_t) { return static_cast<int32_t>(random() % 3) - 1; });
    std::vector<int32_t> items = ItemsOf(list);
    std::sort(items.begin(), items.end());
    for (int32_t i = 0; i < 3000; ++i)
        ASSERT_EQ(items[i], i); // still a permutation of what it held
}

TEST(ArrayMembers, SortAndIndexOf)
{
    auto* array = lintra::NewArrayOf<String*>(lintra::ClassOf<String*>(), 4);
    const char* texts[] = {"delta", "alpha", "charlie", "bravo"};
    for (int32_t i = 0; i < 4; ++i)
        array->Elements()[i] = SM::FromUTF8(texts[i]);
    ArrayMembers::Sort(array);
    EXPECT_EQ(SM::ToUTF8(array->Elements()[0]), "alpha");
    EXPECT_EQ(SM::ToUTF8(array->Elements()[3]), "delta");
    EXPECT_EQ(ArrayMembers::IndexOf(array, SM::FromUTF8("charlie")), 2);
    EXPECT_EQ(ArrayMembers::IndexOf(array, SM::FromUTF8("echo")), -1);
    EXPECT_EQ(ArrayMembers::IndexOf<String*>(array, nullptr), -1);
    EXPECT_EQ(ArrayMembers::IndexOf(array, SM::FromUTF8("alpha"), 1), -1);
    ArrayMembers::Sort(array, ByLength::Make());
    EXPECT_EQ(SM::ToUTF8(array->Elements()[0]).size(), 5u);
    EXPECT_EQ(SM::ToUTF8(array->Elements()[3]), "charlie");

    auto* numbers = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), 3);
    numbers->Elements()[0] = 9;
    numbers->Elements()[1] = -1;
    numbers->Elements()[2] = 4;
    ArrayMembers::Sort(numbers, Comparison<int32_t>::New<&Orderings::Descending>());
    EXPECT_EQ(numbers->Elements()[0], 9);
    EXPECT_EQ(numbers->Elements()[2], -1);
    EXPECT_EQ(ArrayMembers::IndexOf(numbers, 4), 1);
    RaisedMessage<ArgumentOutOfRangeException>([&] { ArrayMembers::IndexOf(numbers, 4, 4); });
    RaisedMessage<ArgumentNullException>([&] { ArrayMembers::Sort<int32_t>(nullptr); });
    RaisedMessage<ArgumentNullException>([&] { ArrayMembers::IndexOf<int32_t>(nullptr, 1); });
}
