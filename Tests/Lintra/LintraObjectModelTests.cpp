#include "Kits/Lintra/BoehmGC.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraList.h"
#include "Tests/Lintra/LintraTestClasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace lintra;
using namespace lintratest;

namespace
{
const FieldInfo& FieldNamed(ClassInfo* klass, const char* name)
{
    const FieldInfo* field = ClassGetFieldFromName(klass, name);
    EXPECT_NE(field, nullptr) << name;
    return *field;
}
} // namespace

TEST(LintraObjectModel, RegisteredHierarchyHasDeclaredFieldsAtTheirOffsets)
{
    ClassInfo* derived = &ClassStorage<DerivedScript>();
    ClassInfo* base = &ClassStorage<BaseScript>();
    ASSERT_EQ(derived->parent, base);
    EXPECT_EQ(ClassFromName(FindImage("Assembly-CSharp"), "", "DerivedScript"), derived);

    struct Expected
    {
        const char* name;
        uint16_t flags;
        TypeCode code;
    };
    const Expected expected[] = {
        {"speed", kFieldPublic, TypeCode::R4},
        {"target", kFieldPublic, TypeCode::Object},
        {"offset", kFieldPublic, TypeCode::ValueType},
        {"privateShort", kFieldPrivate, TypeCode::I2},
        {"s_Count", kFieldPublic | kFieldStatic, TypeCode::I4},
        {"s_Root", kFieldPrivate | kFieldStatic, TypeCode::Object},
        {"kMax", kFieldPublic | kFieldStatic | kFieldLiteral, TypeCode::I4},
    };
    ASSERT_EQ(derived->fields.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_STREQ(derived->fields[i].name, expected[i].name);
        EXPECT_EQ(derived->fields[i].flags, expected[i].flags) << expected[i].name;
        EXPECT_EQ(derived->fields[i].type->code, expected[i].code) << expected[i].name;
        EXPECT_EQ(derived->fields[i].parent, derived);
    }
    // Offsets count the 16-byte header; the base's fields come first.
    EXPECT_EQ(FieldNamed(base, "baseValue").offset, 16);
    EXPECT_EQ(FieldNamed(base, "name").offset, 24);
    DerivedScript* object = New<DerivedScript>(derived);
    ASSERT_NE(object, nullptr);
    char* start = reinterpret_cast<char*>(object);
    EXPECT_EQ(start + FieldNamed(derived, "speed").offset, reinterpret_cast<char*>(&object->speed));
    EXPECT_EQ(start + FieldNamed(derived, "target").offset, reinterpret_cast<char*>(&object->target));
    EXPECT_EQ(start + FieldNamed(derived, "offset").offset, reinterpret_cast<char*>(&object->offset));
    EXPECT_EQ(FieldNamed(derived, "s_Count").staticAddress, &DerivedScript::s_Count);
    EXPECT_EQ(derived->instanceSize, static_cast<int32_t>(sizeof(DerivedScript)));
    // A new object is zeroed and knows its class; its C++ virtuals work.
    EXPECT_EQ(object->klass, derived);
    EXPECT_EQ(object->baseValue, 0);
    EXPECT_EQ(object->name, nullptr);
    EXPECT_EQ(object->speed, 0.0f);
    object->speed = 4.0f;
    EXPECT_EQ(static_cast<BaseScript*>(object)->Speed(), 4.0f);
    // Value-type fields count the header of the boxed form.
    EXPECT_EQ(FieldNamed(&ClassStorage<Vector3>(), "y").offset, 16 + 4);
    EXPECT_EQ(ClassStorage<Vector3>().instanceSize, 16 + 12);
}

TEST(LintraObjectModel, StringsHoldUTF16WithTheirLength)
{
    String* string = NewStringUTF8("h\xc3\xa9llo \xf0\x9f\x98\x80");
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->klass, &ClassStorage<String>());
    EXPECT_EQ(reinterpret_cast<char*>(&string->length) - reinterpret_cast<char*>(string), 16);
    EXPECT_EQ(reinterpret_cast<char*>(string->Chars()) - reinterpret_cast<char*>(string), 20);
    const char16_t expected[] = u"h\u00e9llo \U0001F600";
    ASSERT_EQ(string->length, static_cast<int32_t>(std::size(expected) - 1));
    EXPECT_EQ(std::memcmp(string->Chars(), expected, sizeof(expected) - 2), 0);
    EXPECT_EQ(string->Chars()[string->length], u'\0');
    // Invalid UTF-8 never fails: each bad byte becomes U+FFFD.
    String* bad = NewStringUTF8("a\xff" "b");
    ASSERT_EQ(bad->length, 3);
    EXPECT_EQ(bad->Chars()[1], u'\uFFFD');
    EXPECT_EQ(NewStringUTF8(nullptr), nullptr);
}

TEST(LintraObjectModel, ArrayElementsStart32BytesAfterTheArrayAndAreZeroed)
{
    struct Case
    {
        ClassInfo* element;
        int32_t size;
        const char* name;
    };
    const Case cases[] = {
        {&ClassStorage<uint8_t>(), 1, "Byte[]"},       {&ClassStorage<int32_t>(), 4, "Int32[]"},
        {&ClassStorage<Vector3>(), 12, "Vector3[]"},   {&ClassStorage<String>(), 8, "String[]"},
        {&ClassStorage<DerivedScript>(), 8, "DerivedScript[]"}, {&ClassStorage<SmallEnum>(), 1, "SmallEnum[]"},
    };
    for (const Case& c : cases)
    {
        Array* array = NewArray(c.element, 5);
        ASSERT_NE(array, nullptr) << c.name;
        EXPECT_STREQ(array->klass->name, c.name);
        EXPECT_EQ(array->klass, ArrayClassGet(c.element)) << "array classes are cached";
        EXPECT_EQ(array->Length(), 5);
        EXPECT_EQ(array->Data() - reinterpret_cast<char*>(array), 32);
        EXPECT_EQ(ArrayElementSize(c.element), c.size) << c.name;
        for (int32_t i = 0; i < 5 * c.size; ++i)
            ASSERT_EQ(array->Data()[i], 0) << c.name;
    }
    EXPECT_EQ(NewArray(&ClassStorage<int32_t>(), 0)->Length(), 0);
}

TEST(LintraObjectModel, NegativeArrayLengthRaisesOverflowException)
{
    try
    {
        NewArray(&ClassStorage<int32_t>(), -1);
        FAIL() << "no exception";
    }
    catch (ManagedException& exception)
    {
        Object* thrown = exception.Get();
        ASSERT_NE(thrown, nullptr);
        EXPECT_EQ(ClassFullName(thrown->klass), "System.OverflowException");
        const String* message = ExceptionMessage(thrown);
        ASSERT_NE(message, nullptr);
        const std::u16string text(message->Chars(), static_cast<size_t>(message->length));
        EXPECT_EQ(text, u"Arithmetic operation resulted in an overflow.");
    }
}

TEST(LintraObjectModel, ListKeepsItsBackingFieldsWhereSerializationReadsThem)
{
    ClassInfo* list = ClassOf<List<int32_t>*>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isGenericInstance);
    EXPECT_EQ(list->image, GetCorlib());
    EXPECT_EQ(ClassFullName(list), "System.Collections.Generic.List`1<System.Int32>");
    const char* names[] = {"DefaultCapacity", "_items", "_size", "_version", "EmptyArray"};
    ASSERT_EQ(list->fields.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_STREQ(list->fields[i].name, names[i]);
    EXPECT_EQ(list->fields[1].offset, 16);
    EXPECT_EQ(list->fields[2].offset, 24);
    EXPECT_EQ(list->fields[1].type->code, TypeCode::SzArray);
    EXPECT_EQ(TypeGetClass(list->fields[1].type), ArrayClassGet(&ClassStorage<int32_t>()));
    ClassInfo* definition = ClassFromName(GetCorlib(), "System.Collections.Generic", "List`1");
    ASSERT_NE(definition, nullptr);
    EXPECT_FALSE(definition->isGenericInstance);
    EXPECT_STREQ(definition->fields[1].name, "_items");
}

TEST(LintraObjectModel, InvokerCallsBoxesAndReturnsExceptionsThroughTheOutParameter)
{
    ClassInfo* base = &ClassStorage<BaseScript>();
    BaseScript* object = New<BaseScript>(base);
    const MethodInfo* add = nullptr;
    const MethodInfo* fail = nullptr;
    const MethodInfo* ctor = nullptr;
    for (const MethodInfo& method : base->methods)
    {
        if (std::strcmp(method.name, "Add") == 0)
            add = &method;
        if (std::strcmp(method.name, "Fail") == 0)
            fail = &method;
        if (std::strcmp(method.name, ".ctor") == 0)
            ctor = &method;
    }
    ASSERT_TRUE(add && fail && ctor);
    EXPECT_EQ(add->ParameterCount(), 2);
    EXPECT_EQ(add->returnType->code, TypeCode::I4);

    int32_t a = 40, b = 2;
    void* arguments[] = {&a, &b};
    Object* exception = nullptr;
    Object* result = add->invoker(add, object, arguments, &exception, nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(result->klass, &ClassStorage<int32_t>());
    EXPECT_EQ(*reinterpret_cast<int32_t*>(reinterpret_cast<char*>(result) + 16), 42);

    EXPECT_EQ(ctor->invoker(ctor, object, nullptr, &exception, nullptr), nullptr);
    EXPECT_EQ(object->baseValue, 7);

    EXPECT_EQ(fail->invoker(fail, object, nullptr, &exception, nullptr), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(ClassFullName(exception->klass), "System.ArgumentException");

    EXPECT_EQ(add->invoker(add, nullptr, arguments, &exception, nullptr), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(ClassFullName(exception->klass), "System.NullReferenceException");

    const MethodInfo& makeVector = ClassStorage<DerivedScript>().methods[0];
    ASSERT_STREQ(makeVector.name, "MakeVector");
    EXPECT_TRUE(makeVector.IsStatic());
    float x = 5.0f;
    void* vectorArguments[] = {&x};
    Object* boxed = makeVector.invoker(&makeVector, nullptr, vectorArguments, &exception, nullptr);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(boxed->klass, &ClassStorage<Vector3>());
    EXPECT_EQ(reinterpret_cast<Vector3*>(reinterpret_cast<char*>(boxed) + 16)->x, 5.0f);

    // With storage for the result, value results land there and nothing is allocated; a
    // throwing call leaves the storage as it was.
    const size_t before = GC_get_total_bytes();
    int32_t sum = 0;
    EXPECT_EQ(add->invoker(add, object, arguments, &exception, &sum), nullptr);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(sum, 42);
    Vector3 made{};
    EXPECT_EQ(makeVector.invoker(&makeVector, nullptr, vectorArguments, &exception, &made), nullptr);
    EXPECT_EQ(made.x, 5.0f);
    EXPECT_EQ(GC_get_total_bytes(), before);
    sum = -1;
    EXPECT_EQ(fail->invoker(fail, object, nullptr, &exception, &sum), nullptr);
    EXPECT_NE(exception, nullptr);
    EXPECT_EQ(sum, -1);
}

TEST(LintraObjectModel, VirtualMethodsOverrideTheBaseSlot)
{
    const MethodInfo* baseSpeed = &ClassStorage<BaseScript>().methods.back();
    const MethodInfo* derivedSpeed = &ClassStorage<DerivedScript>().methods.back();
    ASSERT_STREQ(baseSpeed->name, "Speed");
    EXPECT_EQ(baseSpeed->slot, derivedSpeed->slot);
    Object* derived = NewObject(&ClassStorage<DerivedScript>());
    Object* base = NewObject(&ClassStorage<BaseScript>());
    EXPECT_EQ(GetVirtualMethod(derived, baseSpeed), derivedSpeed);
    EXPECT_EQ(GetVirtualMethod(base, baseSpeed), baseSpeed);
}

TEST(LintraObjectModel, TypeObjectsAreCreatedOnceAndLeadBackToTheirClass)
{
    ClassInfo* klass = &ClassStorage<DerivedScript>();
    Type* type = ClassGetTypeObject(klass);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(ClassGetTypeObject(klass), type);
    EXPECT_EQ(ClassFromTypeObject(type), klass);
    EXPECT_EQ(ClassFromTypeObject(nullptr), nullptr);
    EXPECT_EQ(ClassFromTypeObject(NewObject(klass)), nullptr);
}
