// Arrays are built as the C++ view of their element class, and views of base classes are bases
// of that type, so every typed view translated code takes is the object's own type (what the
// vptr sanitizer checks) and reaches the same slots.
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
// Named in no ArrayOf by any code.
struct Mutt : Dog
{
    LINTRA_OBJECT(Mutt, Dog)
};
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
    struct Case
    {
        ClassInfo* element;
        const std::type_info& builtAs;
    };
    const Case cases[] = {
        // Every class a registration block defines has its own view, named in code or not.
        {&ClassStorage<Dog>(), typeid(ArrayOf<Dog*>)},
        {&ClassStorage<Mutt>(), typeid(ArrayOf<Mutt*>)},
        {&ClassStorage<Stray>(), typeid(ArrayOf<Stray*>)},
        {&ClassStorage<int32_t>(), typeid(ArrayOf<int32_t>)},
        // An array of arrays has no C++ view of its own: that of its nearest base class.
        {ArrayClassGet(&ClassStorage<int32_t>()), typeid(ArrayOf<Array*>)},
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
    EXPECT_TRUE(IsView<ArrayOf<Object*>>(NewArray(ArrayClassGet(&ClassStorage<int32_t>()), 1)));

    // The views share the slots.
    Dog* dog = New<Dog>(&ClassStorage<Dog>());
    static_cast<ArrayOf<Animal*>*>(dogs)->At(1) = dog;
    EXPECT_EQ(static_cast<ArrayOf<Dog*>*>(dogs)->Elements()[1], dog);
    EXPECT_EQ(static_cast<ArrayOf<Object*>*>(dogs)->At(1), dog);
}
} // namespace arrayviews
