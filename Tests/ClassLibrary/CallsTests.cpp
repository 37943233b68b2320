#include "Kits/ClassLibrary/System/Attribute.h"
#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/ClassLibrary/System/Diagnostics/StackTrace.h"
#include "Kits/ClassLibrary/System/Reflection.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "Tests/ClassLibrary/ClassLibraryTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace System;
namespace SM = System::StringMembers;

std::vector<std::string> s_Calls;

struct ICounter : Object
{
    LINTRA_OBJECT(ICounter, Object)
    int32_t Next(int32_t step);
};

struct Shape : Object
{
    LINTRA_OBJECT(Shape, Object)
    int32_t sides;
    void ctor() { sides = 3; }
    virtual int32_t Sides() { return sides; }
    int32_t Next(int32_t step) { return sides + step; }
    void Throw() { lintra::RaiseNew<InvalidOperationException>("thrown by Shape"); }
    void Named(String* text) { s_Calls.push_back(SM::ToUTF8(text)); }
    void Wide(double value) { s_Calls.push_back("Wide " + std::to_string(value)); }
    void Private64(int64_t value) { s_Calls.push_back("Private64 " + std::to_string(value)); }
    static int32_t Twice(int32_t value) { return value * 2; }
    int32_t AddThree(int32_t a, int32_t b, int32_t c) { return a + b + c; }
};

struct Square : Shape
{
    LINTRA_OBJECT(Square, Shape)
    int32_t Sides() override { return 4; }
};

struct Marker : Attribute
{
    LINTRA_OBJECT(Marker, Attribute)
    String* text;
};

struct Listener : MulticastDelegate
{
    LINTRA_OBJECT(Listener, MulticastDelegate)
    void Invoke(String* text) { InvokeDelegate<void>(this, text); }
};

// clang-format off
LINTRA_CLASS(ICounter, "Tests.dll", "Calls", "ICounter", Object, lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract)
    LINTRA_INTERFACE_METHOD(Next)
LINTRA_END()
LINTRA_CLASS(Marker, "Tests.dll", "Calls", "Marker", Attribute, lintra::kClassPublic)
    LINTRA_ATTR_OBJECT(AttributeUsageAttribute, (&DeclareUsage<AttributeTargets::Class, true, true>))
    LINTRA_FIELD(text, lintra::kFieldPublic)
LINTRA_END()
LINTRA_CLASS(Shape, "Tests.dll", "Calls", "Shape", Object, lintra::kClassPublic)
    LINTRA_ATTR(Marker, "first")
    LINTRA_ATTR(Marker, "second")
    LINTRA_FIELD(sides, lintra::kFieldPublic)
    LINTRA_IMPLEMENTS(ICounter)
    LINTRA_CTOR(ctor)
    LINTRA_VIRTUAL(Sides, lintra::kMethodPublic)
    LINTRA_METHOD(Next, lintra::kMethodPublic)
    LINTRA_METHOD(Throw, lintra::kMethodPublic)
    LINTRA_METHOD(Named, lintra::kMethodPublic)
    LINTRA_METHOD(Wide, lintra::kMethodPrivate)
    LINTRA_METHOD(Private64, lintra::kMethodPrivate)
    LINTRA_METHOD(Twice, lintra::kMethodPublic)
    LINTRA_METHOD(AddThree, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(Square, "Tests.dll", "Calls", "Square", Shape, lintra::kClassPublic)
    LINTRA_VIRTUAL(Sides, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(Listener, "Tests.dll", "Calls", "Listener", MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
// clang-format on

const lintra::MethodInfo* Find(lintra::ClassInfo* klass, const char* name)
{
    for (const lintra::MethodInfo& method : klass->methods)
        if (std::string(method.name) == name)
            return &method;
    return nullptr;
}


lintra::ArrayOf<Object*>* Objects(std::initializer_list<Object*> values)
{
    auto* array = lintra::NewArrayOf<Object*>(lintra::ClassOf<Object*>(), static_cast<intptr_t>(values.size()));
    int i = 0;
    for (Object* value : values)
        array->Elements()[i++] = value;
    return array;
}

lintra::ArrayOf<Type*>* Types(std::initializer_list<lintra::ClassInfo*> classes)
{
    auto* array = lintra::NewArrayOf<Type*>(&lintra::ClassStorage<Type>(), static_cast<intptr_t>(classes.size()));
    int i = 0;
    for (lintra::ClassInfo* klass : classes)
        array->Elements()[i++] = lintra::ClassGetTypeObject(klass);
    return array;
}

void Deep3() { lintra::RaiseNew<InvalidOperationException>("deep"); }
void Deep2() { Deep3(); }
void Deep1() { Deep2(); }

TEST(LintraCalls, InvokerReturnsNullAndTheExceptionWhenTheMethodThrows)
{
    Shape* shape = NewManaged<Shape>();
    const lintra::MethodInfo* method = Find(&lintra::ClassStorage<Shape>(), "Throw");
    Object* exception = nullptr;
    EXPECT_EQ(method->invoker(method, shape, nullptr, &exception, nullptr), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(lintra::ClassFullName(exception->klass), "System.InvalidOperationException");

    exception = nullptr;
    EXPECT_EQ(method->invoker(method, nullptr, nullptr, &exception, nullptr), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(lintra::ClassFullName(exception->klass), "System.NullReferenceException");

    int32_t a = 1, b = 2, c = 3;
    void* arguments[] = {&a, &b, &c};
    const lintra::MethodInfo* add = Find(&lintra::ClassStorage<Shape>(), "AddThree");
    EXPECT_EQ(lintra::Unbox<int32_t>(add->invoker(add, shape, arguments, &exception, nullptr)), 6);
    EXPECT_EQ(exception, nullptr);
}

TEST(LintraCalls, ARaiseThreeNativeFramesDeepLandsInTheNearestCatchAndFinallyRunsOnBothPaths)
{
    std::vector<std::string> order;
    try
    {
        lintra::TryFinally([&] { order.push_back("body"); }, [&] { order.push_back("finally"); });
        lintra::TryFinally([&] { Deep1(); }, [&] { order.push_back("finally after raise"); });
        order.push_back("not reached");
    }
    catch (lintra::ManagedException& thrown)
    {
        if (!lintra::ExceptionIsInstance(thrown, &lintra::ClassStorage<InvalidOperationException>()))
            throw;
        order.push_back("caught " + MessageOf(thrown));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"body", "finally", "finally after raise", "caught deep"}));
}

TEST(LintraCalls, VirtualAndInterfaceDispatchFindTheObjectsImplementation)
{
    Square* square = NewManaged<Square>();
    square->sides = 10;
    const lintra::MethodInfo* baseSides = Find(&lintra::ClassStorage<Shape>(), "Sides");
    EXPECT_EQ(lintra::GetVirtualMethod(square, baseSides), Find(&lintra::ClassStorage<Square>(), "Sides"));
    EXPECT_EQ(lintra::GetVirtualMethod(NewManaged<Shape>(), baseSides), baseSides);

    const lintra::MethodInfo* next = Find(&lintra::ClassStorage<ICounter>(), "Next");
    EXPECT_EQ(lintra::GetVirtualMethod(square, next), Find(&lintra::ClassStorage<Shape>(), "Next"));
    EXPECT_EQ(LINTRA_INTERFACE_CALL(ICounter, Next, square, 5), 15);
    EXPECT_FALSE(RaisedMessage<NullReferenceException>([] { LINTRA_INTERFACE_CALL(ICounter, Next, nullptr, 1); }).empty());
    RaisedMessage<InvalidCastException>([] { LINTRA_INTERFACE_CALL(ICounter, Next, NewManaged<Marker>(), 1); });
}

TEST(LintraCalls, CastsUnboxingAndNullChecksRaiseTheStandardExceptions)
{
    Object* square = NewManaged<Square>();
    EXPECT_EQ(lintra::Cast<Shape>(square), square);
    EXPECT_EQ(lintra::Cast<Shape>(nullptr), nullptr);
    EXPECT_EQ(lintra::As<Marker>(square), nullptr);
    RaisedMessage<InvalidCastException>([&] { lintra::Cast<Marker>(square); });
    RaisedMessage<NullReferenceException>([] { lintra::NotNull<Shape>(nullptr); });
    RaisedMessage<NullReferenceException>([] { lintra::Unbox<int32_t>(nullptr); });
    RaisedMessage<InvalidCastException>([] { lintra::Unbox<int32_t>(lintra::BoxValue(1.5f)); });
    EXPECT_EQ(lintra::Unbox<float>(lintra::BoxValue(1.5f)), 1.5f);
}

TEST(ClassLibraryList, LayoutFieldListAndMembers)
{
    auto* list = lintra::List<int32_t>::New();
    lintra::ClassInfo* klass = list->klass;
    ASSERT_GE(klass->fields.size(), 5u);
    EXPECT_STREQ(klass->fields[1].name, "_items");
    EXPECT_EQ(klass->fields[1].offset, 16);
    EXPECT_EQ(klass->fields[2].offset, 24);
    for (int32_t i = 0; i < 9; ++i)
        list->Add(i * 10);
    EXPECT_EQ(reinterpret_cast<char*>(&list->_size) - reinterpret_cast<char*>(list), 24);
    EXPECT_EQ(list->get_Count(), 9);
    EXPECT_TRUE(list->Remove(30));
    EXPECT_EQ(list->get_Item(3), 40);
    EXPECT_EQ(list->IndexOf(80), 7);
    RaisedMessage<ArgumentOutOfRangeException>([&] { list->get_Item(8); });
}

TEST(ClassLibraryFormat, CompositeAndNumericFormatsOfTheScriptingApiTexts)
{
    struct Case
    {
        const char* format;
        std::vector<Object*> arguments;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"({0:F1}, {1:F1}, {2:F1})", {lintra::BoxValue(1.0f), lintra::BoxValue(-2.25f), lintra::BoxValue(0.05f)}, "(1.0, -2.3, 0.1)"},
        {"RGBA({0:F3}, {1:F3})", {lintra::BoxValue(0.5f), lintra::BoxValue(0.0005f)}, "RGBA(0.500, 0.001)"},
        {"{0:F5}\t{1:F5}\n", {lintra::BoxValue(1.0f), lintra::BoxValue(0.0f)}, "1.00000\t0.00000\n"},
        {"(x:{0:F2}, y:{1:F2})", {lintra::BoxValue(0.125f), lintra::BoxValue(-0.001f)}, "(x:0.13, y:0.00)"},
        {"{0:F2}", {lintra::BoxValue(1.005)}, "1.01"},
        {"RGBA({0}, {1}, {2}, {3})", {lintra::BoxValue(uint8_t{255}), lintra::BoxValue(uint8_t{0}), lintra::BoxValue(uint8_t{7}), lintra::BoxValue(uint8_t{128})}, "RGBA(255, 0, 7, 128)"},
        {"{0} {1} {2} {3}", {lintra::BoxValue(0.1f), lintra::BoxValue(1e-5f), lintra::BoxValue(123456789.0), lintra::BoxValue(true)}, "0.1 1E-05 123456789 True"},
        {"[{0,5}|{0,-5}] {{x}} {1}", {lintra::BoxValue(42), nullptr}, "[   42|42   ] {x} "},
        {"{0:N2} {1:D4} {2:X}", {lintra::BoxValue(1234567.891), lintra::BoxValue(42), lintra::BoxValue(-1)}, "1,234,567.89 0042 FFFFFFFF"},
        {"Type:{0} Expected:{1}", {SM::FromUTF8("Calls.Marker"), lintra::ClassGetTypeObject(&lintra::ClassStorage<Shape>())}, "Type:Calls.Marker Expected:Calls.Shape"},
    };
    for (const Case& c : cases)
    {
        auto* arguments = lintra::NewArrayOf<Object*>(lintra::ClassOf<Object*>(), static_cast<intptr_t>(c.arguments.size()));
        for (size_t i = 0; i < c.arguments.size(); ++i)
            arguments->Elements()[i] = c.arguments[i];
        EXPECT_EQ(SM::ToUTF8(SM::Format(SM::FromUTF8(c.format), arguments)), c.expected) << c.format;
    }
    for (const char* bad : {"{", "{0", "}", "{x}", "{1}"})
        RaisedMessage<FormatException>([&] { SM::Format(SM::FromUTF8(bad), lintra::BoxValue(1)); });
    // A script text with printf directives is data.
    EXPECT_EQ(SM::ToUTF8(SM::Format(SM::FromUTF8("%s%n {0}"), SM::FromUTF8("%d"))), "%s%n %d");
}

TEST(ClassLibraryDelegates, ACombinedDelegateCallsItsTargetsInCombinationOrder)
{
    s_Calls.clear();
    Shape* a = NewManaged<Shape>();
    Shape* b = NewManaged<Square>();
    Type* listenerType = lintra::ClassGetTypeObject(&lintra::ClassStorage<Listener>());
    Reflection::MethodInfo* named = Reflection::MethodInfoOf(Find(&lintra::ClassStorage<Shape>(), "Named"));
    Delegate* first = Delegate::CreateDelegate(listenerType, a, named);
    Delegate* second = NewDelegate<Listener, &Shape::Named>(b);
    auto* combined = lintra::Cast<Listener>(Delegate::Combine(first, second));
    combined->Invoke(SM::FromUTF8("hello"));
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"hello", "hello"}));
    EXPECT_EQ(first->get_Target(), a);
    EXPECT_EQ(first->get_Method(), named);
    EXPECT_EQ(Delegate::Remove(combined, second), first);

    Reflection::MethodInfo* twice = Reflection::MethodInfoOf(Find(&lintra::ClassStorage<Shape>(), "Twice"));
    RaisedMessage<ArgumentException>([&] { Delegate::CreateDelegate(listenerType, nullptr, twice); });
    RaisedMessage<ArgumentException>([&] { Delegate::Combine(first, lintra::New<Delegate>(&lintra::ClassStorage<MulticastDelegate>())); });
}

TEST(ClassLibraryReflection, LookupsAnswerAsTheClassLibraryDoes)
{
    Type* square = lintra::ClassGetTypeObject(&lintra::ClassStorage<Square>());
    Type* shape = lintra::ClassGetTypeObject(&lintra::ClassStorage<Shape>());
    const int32_t instanceAny = Reflection::BindingFlags::Instance | Reflection::BindingFlags::Public | Reflection::BindingFlags::NonPublic;
    EXPECT_NE(TypeMembers::GetMethod(shape, SM::FromUTF8("Wide"), instanceAny, nullptr, Types({lintra::ClassOf<double>()}), nullptr), nullptr);
    // A private method of a base class is not inherited; a public one is.
    EXPECT_EQ(TypeMembers::GetMethod(square, SM::FromUTF8("Wide"), instanceAny, nullptr, Types({lintra::ClassOf<double>()}), nullptr), nullptr);
    EXPECT_EQ(TypeMembers::GetMethod(square, SM::FromUTF8("Named"), instanceAny, nullptr, Types({&lintra::ClassStorage<String>()}), nullptr),
              Reflection::MethodInfoOf(Find(&lintra::ClassStorage<Shape>(), "Named")));
    EXPECT_EQ(TypeMembers::GetMethod(shape, SM::FromUTF8("Wide"), instanceAny, nullptr, Types({lintra::ClassOf<float>()}), nullptr), nullptr);
    EXPECT_EQ(TypeMembers::GetMethod(shape, SM::FromUTF8("Missing")), nullptr);
    EXPECT_NE(TypeMembers::GetConstructor(shape, Types({})), nullptr);
    EXPECT_EQ(TypeMembers::GetConstructor(shape, Types({lintra::ClassOf<int32_t>()})), nullptr);
    Object* built = TypeMembers::GetConstructor(shape, Types({}))->Invoke(Objects({}));
    EXPECT_EQ(lintra::Cast<Shape>(built)->sides, 3);
    EXPECT_EQ(TypeMembers::GetType(SM::FromUTF8("Calls.Square, Tests")), square);
    EXPECT_EQ(TypeMembers::GetType(SM::FromUTF8("Calls.Nothing")), nullptr);

    auto* attributes = TypeMembers::GetCustomAttributes(shape, lintra::ClassGetTypeObject(&lintra::ClassStorage<Marker>()), false);
    ASSERT_EQ(attributes->Length(), 2);
    EXPECT_EQ(SM::ToUTF8(lintra::Cast<Marker>(attributes->Elements()[1])->text), "second");
    EXPECT_EQ(TypeMembers::GetCustomAttributes(square, lintra::ClassGetTypeObject(&lintra::ClassStorage<Marker>()), false)->Length(), 0);
    EXPECT_EQ(TypeMembers::GetCustomAttributes(square, lintra::ClassGetTypeObject(&lintra::ClassStorage<Marker>()), true)->Length(), 2);
}

TEST(ClassLibraryReflection, InvokeMemberWidensPrimitivesAndReportsWhatItCannotCall)
{
    s_Calls.clear();
    Shape* shape = NewManaged<Square>();
    // Private methods of a base class are not members of the derived type.
    Type* type = lintra::ClassGetTypeObject(&lintra::ClassStorage<Shape>());
    const int32_t flags = 0x134;
    RaisedMessage<MissingMethodException>([&] {
        TypeMembers::InvokeMember(shape->GetType(), SM::FromUTF8("Wide"), flags, nullptr, shape, Objects({lintra::BoxValue(3)}));
    });
    TypeMembers::InvokeMember(type, SM::FromUTF8("Wide"), flags, nullptr, shape, Objects({lintra::BoxValue(3)}));
    TypeMembers::InvokeMember(type, SM::FromUTF8("Private64"), flags, nullptr, shape, Objects({lintra::BoxValue(int16_t{-7})}));
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"Wide 3.000000", "Private64 -7"}));
    EXPECT_EQ(lintra::Unbox<int32_t>(TypeMembers::InvokeMember(type, SM::FromUTF8("Sides"), flags, nullptr, shape, nullptr)), 4);
    EXPECT_EQ(lintra::Unbox<int32_t>(TypeMembers::InvokeMember(type, SM::FromUTF8("Twice"), 0x138, nullptr, nullptr, Objects({lintra::BoxValue(uint8_t{21})}))), 42);
    EXPECT_EQ(RaisedMessage<MissingMethodException>([&] {
                  TypeMembers::InvokeMember(type, SM::FromUTF8("Private64"), flags, nullptr, shape, Objects({SM::FromUTF8("x")}));
              }),
              "Method 'Calls.Shape.Private64' not found.");
    RaisedMessage<NullReferenceException>([&] { TypeMembers::InvokeMember(type, SM::FromUTF8("Sides"), flags, nullptr, nullptr, nullptr); });

    Reflection::MethodInfo* named = Reflection::MethodInfoOf(Find(&lintra::ClassStorage<Shape>(), "Named"));
    EXPECT_EQ(RaisedMessage<ArgumentException>([&] { named->Invoke(shape, Objects({lintra::BoxValue(1)})); }),
              "Object of type 'System.Int32' cannot be converted to type 'System.String'.");
    Reflection::MethodInfo* thrower = Reflection::MethodInfoOf(Find(&lintra::ClassStorage<Shape>(), "Throw"));
    RaisedMessage<Reflection::TargetInvocationException>([&] { thrower->Invoke(shape, nullptr); });
}

TEST(ClassLibraryReflection, MakeGenericTypeFindsRegisteredInstancesAndSharesTheReferenceBody)
{
    lintra::List<int32_t>::Definition();
    lintra::List<Object*>::Definition();
    Type* definition = TypeMembers::GetType(SM::FromUTF8("System.Collections.Generic.List`1"));
    ASSERT_NE(definition, nullptr);
    Type* ints = TypeMembers::MakeGenericType(definition, Types({lintra::ClassOf<int32_t>()}));
    EXPECT_EQ(lintra::ClassFromTypeObject(ints), &lintra::ClassStorage<lintra::List<int32_t>>());
    Type* shapes = TypeMembers::MakeGenericType(definition, Types({&lintra::ClassStorage<Shape>()}));
    EXPECT_EQ(SM::ToUTF8(TypeMembers::get_FullName(shapes)), "System.Collections.Generic.List`1<Calls.Shape>");
    EXPECT_EQ(TypeMembers::MakeGenericType(definition, Types({&lintra::ClassStorage<Shape>()})), shapes);
    EXPECT_EQ(lintra::ClassFromTypeObject(shapes)->fields[1].offset, 16);
    RaisedMessage<NotSupportedException>([&] { TypeMembers::MakeGenericType(definition, Types({lintra::ClassOf<double>()})); });
}

struct Traced : Object
{
    LINTRA_OBJECT(Traced, Object)
    static Diagnostics::StackTrace* Inner(int32_t, String*)
    {
        LINTRA_FRAME_AT(&Traced::Inner, "Assets/Traced.cs", 12);
        return Diagnostics::StackTrace::New(0, true);
    }
    static void Outer()
    {
        LINTRA_FRAME(&Traced::Outer);
        lintra::RaiseNew<InvalidOperationException>("traced");
    }
};
// clang-format off
LINTRA_CLASS(Traced, "Tests.dll", "Calls", "Traced", Object, lintra::kClassPublic)
    LINTRA_METHOD(Inner, lintra::kMethodPublic)
    LINTRA_METHOD(Outer, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

TEST(ClassLibraryStackTrace, FramesComeFromTheShadowStackInTheRuntimesTextFormat)
{
    Diagnostics::StackTrace* trace = Traced::Inner(1, nullptr);
    ASSERT_EQ(trace->get_FrameCount(), 1);
    Diagnostics::StackFrame* frame = trace->GetFrame(0);
    EXPECT_EQ(SM::ToUTF8(frame->GetMethod()->get_Name()), "Inner");
    EXPECT_EQ(SM::ToUTF8(TypeMembers::get_Name(frame->GetMethod()->get_DeclaringType())), "Traced");
    EXPECT_EQ(SM::ToUTF8(frame->GetFileName()), "Assets/Traced.cs");
    EXPECT_EQ(frame->GetFileLineNumber(), 12);
    EXPECT_EQ(SM::ToUTF8(trace->ToString()), "  at Calls.Traced.Inner (Int32, String) [0x00000] in Assets/Traced.cs:12");
    EXPECT_EQ(trace->GetFrame(1), nullptr);
    EXPECT_EQ(lintra::ShadowStackDepth(), 0);

    try
    {
        Traced::Outer();
        FAIL();
    }
    catch (lintra::ManagedException& thrown)
    {
        EXPECT_EQ(SM::ToUTF8(ExceptionMembers::get_StackTrace(static_cast<Exception*>(thrown.Get()))),
                  "  at Calls.Traced.Outer () [0x00000] in <filename unknown>:0");
    }
    EXPECT_EQ(lintra::ShadowStackDepth(), 0);
}
} // namespace
