#include "Kits/ClassLibrary/System/Attribute.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraInternalCalls.h"
#include "Kits/Lintra/LintraList.h"
#include "Runtime/Foundation/Utilities/CommandLine.h"
#include "Runtime/Mono/ScriptingBackend.h"

#include <gtest/gtest.h>

#include <string>

using namespace lintra;

namespace backendtest
{
struct Vector3
{
    float x, y, z;
};
enum class ByteEnum : uint8_t
{
    A
};

struct MarkerAttribute : System::Attribute
{
    LINTRA_OBJECT(MarkerAttribute, System::Attribute)
};

struct Behaviour : Object
{
    LINTRA_OBJECT(Behaviour, Object)
    int32_t value;
    void ctor() { value = 11; }
    void Update() {}
    void Start(int32_t) {}
    void Start() {}
    static void Helper() {}
    void Throw() { Raise(ExceptionKind::Argument, "no"); }
};

struct Script : Behaviour
{
    LINTRA_OBJECT(Script, Behaviour)
    float speed;
    ByteEnum mode;
};

struct NoCtor : Behaviour
{
    LINTRA_OBJECT(NoCtor, Behaviour)
};

// A class named like the core library's list but living in another image.
struct FakeList : Object
{
    LINTRA_OBJECT(FakeList, Object)
    int32_t a;
    int32_t b;
};

// clang-format off
LINTRA_STRUCT(Vector3, "KestoEngine.dll", "BackendTests", "Vector3", kClassPublic) LINTRA_FIELD(x, kFieldPublic) LINTRA_FIELD(y, kFieldPublic) LINTRA_FIELD(z, kFieldPublic) LINTRA_STRUCT_END()
static const ClassDefinition& s_ByteEnum = DefineValueType<ByteEnum>("KestoEngine.dll", "BackendTests", "ByteEnum", kClassPublic, nullptr, EnumBaseClass());
LINTRA_CLASS(MarkerAttribute, "KestoEngine.dll", "BackendTests", "MarkerAttribute", System::Attribute, kClassPublic) LINTRA_END()
LINTRA_CLASS(Behaviour, "KestoEngine.dll", "BackendTests", "Behaviour", Object, kClassPublic | kClassAbstract)
    LINTRA_ATTR(MarkerAttribute)
    LINTRA_FIELD(value, kFieldPublic) LINTRA_ATTR(MarkerAttribute)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(Update, kMethodPrivate) LINTRA_ATTR(MarkerAttribute)
    def.GenericMethodDefinition("Start", kMethodPublic, 0);
    LINTRA_METHOD_OVERLOAD(Start, void (Self::*)(int32_t), kMethodPublic)
    LINTRA_METHOD_OVERLOAD(Start, void (Self::*)(), kMethodPublic)
    LINTRA_METHOD(Helper, kMethodPublic)
    LINTRA_METHOD(Throw, kMethodPublic)
LINTRA_END()
LINTRA_CLASS(Script, "Assembly-CSharp.dll", "", "Script", Behaviour, kClassPublic)
    LINTRA_FIELD(speed, kFieldPublic)
    LINTRA_FIELD(mode, kFieldPrivate)
LINTRA_END()
LINTRA_CLASS(NoCtor, "Assembly-CSharp.dll", "", "NoCtor", Behaviour, kClassPublic) LINTRA_END()
LINTRA_CLASS(FakeList, "Assembly-CSharp.dll", "System.Collections.Generic", "List`1", Object, kClassPublic)
    LINTRA_FIELD(a, kFieldPublic) LINTRA_FIELD(b, kFieldPublic)
LINTRA_END()
// clang-format on
} // namespace backendtest

using namespace backendtest;

TEST(ScriptingBackend, StartupRegisteredInternalCallsBeforeTheDomainAndPassedTheArguments)
{
    ASSERT_NE(ScriptingGetDomain(), nullptr);
    EXPECT_EQ(ScriptingGetDomain()->friendlyName, "Lintra Root Domain");
    EXPECT_EQ(ScriptingGetDomain()->runtimeVersion, "v2.0.50727");
    EXPECT_NE(runtime_resolve_internal_call("Test::RegisteredEarly"), nullptr);
    EXPECT_EQ(runtime_resolve_internal_call("Test::RegisteredLate"), nullptr);
    int argc = 0;
    const char** argv = nullptr;
    GetCommandLineArguments(argc, argv);
    ASSERT_EQ(GetMainArguments().size(), static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i)
        EXPECT_EQ(GetMainArguments()[static_cast<size_t>(i)], argv[i]);
}

// Nothing in this binary names a class-library class, so they are here only because the
// domain start links the class library in.
TEST(ScriptingBackend, DomainStartLinksTheClassLibrary)
{
    const struct
    {
        const char* ns;
        const char* name;
    } classes[] = {
        {"System", "ArgumentNullException"},     {"System", "MulticastDelegate"},
        {"System.Reflection", "MethodInfo"},     {"System.Diagnostics", "StackTrace"},
        {"System.Text", "StringBuilder"},        {"System", "DateTime"},
        {"System", "TimeSpan"},
    };
    for (const auto& entry : classes)
        EXPECT_NE(ScriptingClassFromName(ScriptingGetCorlib(), entry.ns, entry.name), nullptr) << entry.name;
}

TEST(ScriptingBackend, ClassQueriesAnswerAsTheirTableSays)
{
    ScriptingClass script = ScriptingClassFromName(FindImage("Assembly-CSharp.dll"), "", "Script");
    ASSERT_NE(script, nullptr);
    ScriptingClass behaviour = ScriptingClassGetParent(script);
    ScriptingClass object = ScriptingClassFromName(ScriptingGetCorlib(), "System", "Object");
    EXPECT_STREQ(ScriptingClassGetName(behaviour), "Behaviour");
    EXPECT_STREQ(ScriptingClassGetNamespace(behaviour), "BackendTests");
    EXPECT_STREQ(ScriptingClassGetImageName(script), "Assembly-CSharp.dll");
    EXPECT_EQ(ScriptingClassGetParent(object), nullptr);
    EXPECT_EQ(ScriptingClassFromName(FindImage("Assembly-CSharp"), "", "script"), nullptr) << "names are exact";
    EXPECT_EQ(ScriptingClassFromName(nullptr, "", "Script"), nullptr);

    EXPECT_TRUE(ScriptingClassIsSubclassOf(script, script));
    EXPECT_TRUE(ScriptingClassIsSubclassOf(script, behaviour));
    EXPECT_TRUE(ScriptingClassIsSubclassOf(script, object));
    EXPECT_TRUE(ScriptingClassIsSubclassOf(&ClassStorage<int32_t>(), object));
    EXPECT_FALSE(ScriptingClassIsSubclassOf(behaviour, script));
    EXPECT_TRUE(ScriptingClassIsAbstract(behaviour));
    EXPECT_FALSE(ScriptingClassIsAbstract(script));
    EXPECT_TRUE(ScriptingClassIsValueType(&ClassStorage<Vector3>()));
    EXPECT_TRUE(ScriptingClassIsEnum(&ClassStorage<ByteEnum>()));
    EXPECT_EQ(ScriptingTypeGetTypeCode(ScriptingClassGetElementType(&ClassStorage<ByteEnum>())), 5);
    EXPECT_EQ(ScriptingClassGetElementType(script), nullptr);
    EXPECT_TRUE(ScriptingClassHasAttribute(behaviour, &ClassStorage<MarkerAttribute>()));
    EXPECT_FALSE(ScriptingClassHasAttribute(script, &ClassStorage<MarkerAttribute>()));
    EXPECT_EQ(ScriptingClassGetInstanceSize(script), static_cast<int32_t>(sizeof(Script)));
    EXPECT_EQ(ScriptingClassFromTypeObject(ScriptingClassGetTypeObject(script)), script);
    EXPECT_EQ(ScriptingClassGetTypeObject(nullptr), nullptr);
    EXPECT_EQ(ScriptingClassFromTypeObject(nullptr), nullptr);

    std::vector<ScriptingField> fields;
    ScriptingClassGetFields(script, fields);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_STREQ(ScriptingFieldGetName(fields[0]), "speed");
    EXPECT_TRUE(IsPublicFieldFlags(ScriptingFieldGetFlags(fields[0])));
    EXPECT_FALSE(IsPublicFieldFlags(ScriptingFieldGetFlags(fields[1])));
    EXPECT_EQ(ScriptingFieldGetParent(fields[0]), script);
    EXPECT_EQ(ScriptingClassGetFieldFromName(script, "value"), nullptr) << "own fields only";
    ScriptingField value = ScriptingClassGetFieldFromName(behaviour, "value");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(ScriptingFieldGetOffset(value), 16);
    EXPECT_TRUE(ScriptingFieldHasAttribute(value, &ClassStorage<MarkerAttribute>()));
    EXPECT_EQ(FormatUnsupportedEnumMessage(fields[1]),
              "Unsupported enum type 'BackendTests.ByteEnum' used for field 'mode' in class 'Script'");
}

TEST(ScriptingBackend, ElementSizesFollowTheTypeCode)
{
    struct Case
    {
        ScriptingClass klass;
        int32_t size;
    };
    const Case cases[] = {
        {&ClassStorage<Vector3>(), 12},   {&ClassStorage<ByteEnum>(), 1}, {&ClassStorage<String>(), 8},
        {&ClassStorage<bool>(), 1},       {&ClassStorage<char16_t>(), 2}, {&ClassStorage<int16_t>(), 2},
        {&ClassStorage<float>(), 4},      {&ClassStorage<double>(), 8},   {&ClassStorage<int64_t>(), 8},
        {&ClassStorage<Script>(), 8},     {&ClassStorage<void>(), 0},     {ClassOf<List<int32_t>*>(), 8},
        {ScriptingArrayClassGet(&ClassStorage<int32_t>(), 1), 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScriptingClassArrayElementSize(c.klass), c.size) << ClassFullName(c.klass);
    EXPECT_EQ(ScriptingArrayClassElementSize(ScriptingArrayClassGet(&ClassStorage<Vector3>(), 1)), 12);
    EXPECT_EQ(ScriptingArrayClassGet(&ClassStorage<Vector3>(), 2), nullptr);
}

TEST(ScriptingBackend, MethodSearchFollowsItsFourRules)
{
    ScriptingClass behaviour = &ClassStorage<Behaviour>();
    ScriptingMethod startWithParameter = FindScriptingMethod(behaviour, "Start", -1, 0);
    ASSERT_NE(startWithParameter, kNullScriptingMethod);
    EXPECT_EQ(ScriptingMethodGetParamCount(startWithParameter), 1) << "first declared, generic definition skipped";
    EXPECT_EQ(ScriptingTypeGetTypeCode(ScriptingMethodGetParamType(startWithParameter, 0)), 8);
    EXPECT_EQ(ScriptingMethodGetParamType(startWithParameter, 1), nullptr);
    ScriptingMethod start = FindScriptingMethod(behaviour, "Start", -1, kScriptingMethodSkipWithParameters);
    ASSERT_NE(start, kNullScriptingMethod);
    EXPECT_EQ(ScriptingMethodGetParamCount(start), 0);
    EXPECT_FALSE(start->isGenericDefinition);
    EXPECT_EQ(FindScriptingMethod(behaviour, "Start", 0, 0), start);
    EXPECT_EQ(FindScriptingMethod(behaviour, "Start", 2, 0), kNullScriptingMethod);
    EXPECT_EQ(FindScriptingMethod(behaviour, "start", -1, 0), kNullScriptingMethod);
    EXPECT_EQ(FindScriptingMethod(behaviour, "Helper", -1, kScriptingMethodSkipStatic), kNullScriptingMethod);
    ScriptingMethod helper = FindScriptingMethod(behaviour, "Helper", -1, kScriptingMethodSkipInstance);
    ASSERT_NE(helper, kNullScriptingMethod);
    EXPECT_FALSE(ScriptingMethodIsInstance(helper));
    EXPECT_EQ(FindScriptingMethod(&ClassStorage<Script>(), "Update", -1, 0), kNullScriptingMethod) << "no base search";
    EXPECT_TRUE(ScriptingMethodHasAttribute(FindScriptingMethod(behaviour, "Update", 0, 0), &ClassStorage<MarkerAttribute>()));
    EXPECT_EQ(ScriptingMethodGetClass(start), behaviour);
    EXPECT_EQ(ScriptingTypeGetTypeCode(ScriptingMethodGetReturnType(start)), 1);

    struct FlagCase
    {
        int flags;
        bool instance;
        int parameters;
        bool matches;
    };
    const FlagCase flagCases[] = {{0, true, 3, true},  {2, true, 0, false}, {2, false, 0, true}, {1, false, 0, false},
                                  {1, true, 0, true},  {4, true, 1, false}, {4, true, 0, true},  {8, true, 1, true}};
    for (const FlagCase& c : flagCases)
        EXPECT_EQ(ScriptingMethodMatchesFlags(c.flags, c.instance, c.parameters), c.matches) << c.flags;

    std::vector<ScriptingMethod> all, own;
    CollectScriptingMethods(&ClassStorage<Script>(), all, kScriptingMethodSkipStatic);
    CollectScriptingMethods(&ClassStorage<Script>(), own, kScriptingMethodNoBaseClasses);
    EXPECT_TRUE(own.empty());
    EXPECT_EQ(all.size(), behaviour->methods.size() - 1) << "every instance method of the base";
}

TEST(ScriptingBackend, ListBackingFieldOnlyForTheCoreLibraryList)
{
    ScriptingClass list = ClassOf<List<float>*>();
    EXPECT_TRUE(IsGenericListClass(list));
    EXPECT_TRUE(ScriptingClassIsGeneric(list));
    ScriptingField items = GetListItemsField(list);
    ASSERT_NE(items, nullptr);
    EXPECT_STREQ(ScriptingFieldGetName(items), "_items");
    EXPECT_EQ(ScriptingTypeGetTypeCode(ScriptingFieldGetType(items)), 29);
    EXPECT_EQ(ScriptingTypeGetClassOrElementClass(ScriptingFieldGetType(items)), &ClassStorage<float>());
    EXPECT_EQ(ScriptingTypeGetName(ScriptingClassGetType(list)), "System.Collections.Generic.List`1<System.Single>");
    EXPECT_FALSE(IsGenericListClass(&ClassStorage<FakeList>()));
    EXPECT_EQ(GetListItemsField(&ClassStorage<FakeList>()), nullptr);
    EXPECT_EQ(GetListItemsField(&ClassStorage<Script>()), nullptr);
}

TEST(ScriptingBackend, ObjectsStringsArraysAndCalls)
{
    ScriptingObject script = ScriptingObjectNew(&ClassStorage<Script>());
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(script), &ClassStorage<Script>());
    EXPECT_EQ(static_cast<Script*>(script)->value, 0) << "no constructor runs";
    ScriptingException exception = reinterpret_cast<ScriptingException>(1);
    ScriptingObjectRunDefaultConstructor(script, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(static_cast<Script*>(script)->value, 11) << "the base's constructor when the class has none";
    ScriptingObjectRunDefaultConstructorLogged(nullptr);

    ScriptingMethod fail = FindScriptingMethod(&ClassStorage<Behaviour>(), "Throw", 0, 0);
    EXPECT_EQ(ScriptingInvokeMethod(fail, script, nullptr, &exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(ScriptingClassGetName(ScriptingObjectGetClass(exception)), "ArgumentException");

    EXPECT_EQ(ScriptingStringToEngineString(nullptr), "");
    EXPECT_EQ(ScriptingStringToEngineString(ScriptingStringNew("h\xc3\xa9llo")), "h\xc3\xa9llo");
    EXPECT_EQ(ScriptingStringToEngineString(ScriptingStringNewWithLength("abcdef", 3)), "abc");
    const char16_t lone[] = {u'a', 0xD800};
    EXPECT_EQ(ScriptingStringToEngineString(NewString(lone, 2)), "a\xed\xa0\x80") << "a lone surrogate is kept";
    EXPECT_TRUE(ScriptingStringIsNull(nullptr));

    EXPECT_EQ(ScriptingArrayLength(nullptr), 0);
    ScriptingArray vectors = ScriptingArrayNew(&ClassStorage<Vector3>(), 3);
    ASSERT_EQ(ScriptingArrayLength(vectors), 3);
    EXPECT_EQ(static_cast<char*>(ScriptingArrayElementAddress(vectors, 2, 12)) - reinterpret_cast<char*>(vectors), 32 + 24);
    ScriptingArray objects = ScriptingArrayNew(&ClassStorage<Object>(), 2);
    ScriptingArraySetObject(objects, 1, script);
    EXPECT_EQ(ScriptingArrayGetObject(objects, 1), script);
    EXPECT_EQ(ScriptingArrayGetObject(objects, 0), nullptr);
    EXPECT_EQ(reinterpret_cast<char*>(ScriptingArrayElementAddressOfReference(objects, 1)) - reinterpret_cast<char*>(objects), 40);
    EXPECT_THROW(ScriptingArrayNew(&ClassStorage<int32_t>(), -5), ManagedException);

    const ScriptingGCHandle handle = ScriptingGCHandleNew(script);
    EXPECT_EQ(ScriptingGCHandleGetTarget(handle), script);
    ScriptingGCHandleFree(handle);
    EXPECT_EQ(ScriptingGCHandleGetTarget(handle), nullptr);
}
