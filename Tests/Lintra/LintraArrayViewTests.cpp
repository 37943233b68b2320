// Arrays are built as the C++ type of their element class's view, and views of base classes
// are bases of that type, so every typed view translated code takes is the object's own type
// (what the vptr sanitizer checks) and reaches the same slots.
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraHeap.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <typeinfo>

namespace arrayviews
{
using namespace lintra;

struct Animal : Object
{
    LINTRA_OBJECT(Animal, Object)
};
struct Dog : Animal
{
    LINTRA_OBJECT(Dog, Animal)
};
// Named in no ArrayOf.
struct Mutt : Dog
{
    LINTRA_OBJECT(Mutt, Dog)
};
// Named in no ArrayOf until the last test names it.
struct Puppy : Dog
{
    LINTRA_OBJECT(Puppy, Dog)
};
// Named in no ArrayOf at all, and its base neither.
struct Stray : Object
{
    LINTRA_OBJECT(Stray, Object)
};

// clang-format off
LINTRA_CLASS(Animal, "Tests.dll", "ArrayViews", "Animal", Object, kClassPublic)
LINTRA_END()
LINTRA_CLASS(Dog, "Tests.dll", "ArrayViews", "Dog", Animal, kClassPublic)
LINTRA_END()
LINTRA_CLASS(Mutt, "Tests.dll", "ArrayViews", "Mutt", Dog, kClassPublic)
LINTRA_END()
LINTRA_CLASS(Puppy, "Tests.dll", "ArrayViews", "Puppy", Dog, kClassPublic)
LINTRA_END()
LINTRA_CLASS(Stray, "Tests.dll", "ArrayViews", "Stray", Object, kClassPublic)
LINTRA_END()
// clang-format on

static_assert(std::is_base_of_v<ArrayOf<Animal*>, ArrayOf<Mutt*>>);
static_assert(std::is_base_of_v<ArrayOf<Object*>, ArrayOf<String*>>);
static_assert(std::is_base_of_v<Array, ArrayOf<int32_t>> && !std::is_base_of_v<ArrayOf<Object*>, ArrayOf<int32_t>>);
static_assert(sizeof(ArrayOf<Mutt*>) == sizeof(Array), "views add no state");

template <class View>
bool IsView(Array* array)
{
    return dynamic_cast<View*>(array) != nullptr;
}

TEST(LintraArrayViews, EveryViewOfABaseClassIsTheObjectsOwnType)
{
    RegisterArrayTypeOf<Animal*>();
    RegisterArrayTypeOf<Dog*>();
    RegisterArrayTypeOf<int32_t>();
    struct Case
    {
        ClassInfo* element;
        const std::type_info& builtAs;
    };
    const Case cases[] = {
        {&ClassStorage<Dog>(), typeid(ArrayOf<Dog*>)},
        {&ClassStorage<Animal>(), typeid(ArrayOf<Animal*>)},
        // Nobody named Mutt[]: the nearest named base class.
        {&ClassStorage<Mutt>(), typeid(ArrayOf<Dog*>)},
        // Nobody named anything on the way: object[].
        {&ClassStorage<Stray>(), typeid(ArrayOf<Object*>)},
        {&ClassStorage<int32_t>(), typeid(ArrayOf<int32_t>)},
    };
    for (const Case& c : cases)
    {
        Array* array = NewArray(c.element, 3);
        ASSERT_NE(array, nullptr) << c.element->name;
        EXPECT_STREQ(typeid(*array).name(), c.builtAs.name()) << c.element->name;
    }

    Array* dogs = NewArray(&ClassStorage<Dog>(), 2);
    EXPECT_TRUE(IsView<ArrayOf<Dog*>>(dogs));
    EXPECT_TRUE(IsView<ArrayOf<Animal*>>(dogs));
    EXPECT_TRUE(IsView<ArrayOf<Object*>>(dogs));
    EXPECT_FALSE(IsView<ArrayOf<Mutt*>>(dogs));
    EXPECT_FALSE(IsView<ArrayOf<Object*>>(NewArray(&ClassStorage<int32_t>(), 1)));

    // The views share the slots.
    Dog* dog = New<Dog>(&ClassStorage<Dog>());
    static_cast<ArrayOf<Animal*>*>(dogs)->At(1) = dog;
    EXPECT_EQ(static_cast<ArrayOf<Dog*>*>(dogs)->Elements()[1], dog);
    EXPECT_EQ(static_cast<ArrayOf<Object*>*>(dogs)->At(1), dog);
}

TEST(LintraArrayViews, NamingAnElementLaterBuildsItsNextArraysAsItsOwnView)
{
    RegisterArrayTypeOf<Dog*>();
    Array* before = NewArray(&ClassStorage<Puppy>(), 1);
    EXPECT_FALSE(IsView<ArrayOf<Puppy*>>(before));
    EXPECT_TRUE(IsView<ArrayOf<Dog*>>(before));
    ArrayOf<Puppy*>* after = NewArrayOf<Puppy*>(&ClassStorage<Puppy>(), 1);
    EXPECT_EQ(after->klass, before->klass);
    EXPECT_STREQ(typeid(*after).name(), typeid(ArrayOf<Puppy*>).name());
    EXPECT_TRUE(IsView<ArrayOf<Dog*>>(after));
}
} // namespace arrayviews
