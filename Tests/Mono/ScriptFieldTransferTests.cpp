// Script-field serialization: selection, kinds, binary write and read back, layouts, the
// compiled lists and their publication, bad streams.
#include "Kits/Lintra/BoehmGC.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/TransferScriptFields.h"
#include "Runtime/Mono/ScriptFieldEngineValues.h"
#include "Tools/Fixtures/ScriptFieldStreams.h"
#include "Tests/Mono/ScriptFieldTestClasses.h"
#include "Tests/Mono/ScriptObjectsFixture.h"

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

using scriptfields::ByteMode;
using scriptfields::DerivedScript;
using scriptfields::Everything;
using scriptfields::Inner;
using scriptfields::IntMode;
using scriptfields::LongMode;
using scriptfields::Pair;
using scriptfields::Refused;
using scriptfields::RectOffset;
using scriptfields::Twenty;
using scriptfields::RectOffsetValues;
using scriptfields::RegisterRectOffsetHandlers;
using scriptfields::UnregisterRectOffsetHandlers;
using scriptfields::ResetCallbackOrder;
using lintra::ArrayOf;
using lintra::List;
using lintra::String;
using ManagedTransform = KestoEngine::Component;
using ManagedGameObject = KestoEngine::Object;
using lintra::NewArrayOf;

namespace
{
ScriptingClass FieldsClass(const char* name)
{
    ScriptingClass klass = TestClass("Fields", name);
    EXPECT_NE(klass, nullptr) << name;
    return klass;
}

template <class T>
T* New(const char* name)
{
    return static_cast<T*>(ScriptingObjectNew(FieldsClass(name)));
}

String* Text(const char* text)
{
    return ScriptingStringNew(text);
}

std::string Utf8(String* string)
{
    return string == nullptr ? std::string("<null>") : ScriptingStringToUTF8(string);
}

template <class E>
ArrayOf<E>* ArrayOfValues(ScriptingClass elementClass, std::initializer_list<E> values)
{
    ArrayOf<E>* array = NewArrayOf<E>(elementClass, static_cast<intptr_t>(values.size()));
    int i = 0;
    for (const E& value : values)
        array->Elements()[i++] = value;
    return array;
}

template <class E>
List<E>* ListOf(std::initializer_list<E> values)
{
    List<E>* list = List<E>::New();
    for (const E& value : values)
        list->Add(value);
    return list;
}

ScriptingClass ElementClassOf(ScriptingClass owner, const char* field)
{
    return ArrayOrListAccessor::ElementClassOfField(ScriptingClassGetFieldFromName(owner, field));
}

int32_t ReadInt32(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

void AppendInt32(std::vector<uint8_t>& bytes, int32_t value)
{
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + 4);
}

class ScriptFieldTransferTest : public ScriptObjectsTest
{
protected:
    void SetUp() override
    {
        ScriptObjectsTest::SetUp();
        RegisterRectOffsetHandlers();
        ResetCallbackOrder();
        m_Everything = FieldsClass("Everything");
    }
    void TearDown() override
    {
        UnregisterRectOffsetHandlers();
        ScriptObjectsTest::TearDown();
    }

    Everything* MakeFilled()
    {
        GameObject* gameObject = MakeGameObject("Target");
        m_Transform = static_cast<ManagedTransform*>(CreateOrGetScriptingWrapper(gameObject->GetTransform()));
        m_Owner = static_cast<ManagedGameObject*>(CreateOrGetScriptingWrapper(gameObject));
        auto* e = static_cast<Everything*>(ScriptingObjectNew(m_Everything));
        e->flag = true;
        e->smallSigned = -7;
        e->smallByte = 250;
        e->number = -123456;
        e->single = 1.5f;
        e->precise = -2.25e100;
        const char withZero[] = "before\0after";
        e->text = ScriptingStringNewWithLength(withZero, sizeof(withZero) - 1);
        e->position = {1, 2, 3};
        e->offset = {4, 5};
        e->tangent = {6, 7, 8, 9};
        e->area.m_XMin = 10;
        e->area.m_YMin = 11;
        e->area.m_Width = 12;
        e->area.m_Height = 13;
        e->rotation.x = 0.5f;
        e->rotation.w = -0.5f;
        for (int i = 0; i < 16; ++i)
            e->matrix.Data()[i] = static_cast<float>(i * 3 + 1);
        e->box.m_Center = {1, 1, 1};
        e->box.m_Extents = {2, 3, 4};
        e->tint.r = 0.25f;
        e->tint.a = 0.75f;
        e->tint32.r = 1;
        e->tint32.g = 2;
        e->tint32.b = 3;
        e->tint32.a = 4;
        e->mask.m_Mask = 0x505;
        e->intMode = IntMode::Low;
        e->byteMode = ByteMode::High;
        e->target = m_Transform;
        e->owner = m_Owner;
        e->inner = New<Inner>("Inner");
        e->inner->number = 42;
        e->inner->label = Text("inside");
        e->inner->target = m_Transform;
        e->pair = {3.5f, 9, 0xAB};
        e->padding = static_cast<RectOffset*>(ScriptingObjectNew(scriptfields::FakeRectOffsetClass()));
        e->padding->ctor();
        RectOffsetValues(e->padding)[2] = -40;
        e->numbers = ArrayOfValues<int32_t>(ElementClassOf(m_Everything, "numbers"), {5, -6, 7});
        e->bytes = ArrayOfValues<uint8_t>(ElementClassOf(m_Everything, "bytes"), {1, 2, 3, 4, 5});
        e->flags = ArrayOfValues<bool>(ElementClassOf(m_Everything, "flags"), {true, false, true});
        e->names = ArrayOfValues<String*>(ElementClassOf(m_Everything, "names"), {Text("a"), nullptr, Text("ccc")});
        e->points = ArrayOfValues<KestoEngine::Vector3>(ElementClassOf(m_Everything, "points"), {{1, 2, 3}, {4, 5, 6}});
        KestoEngine::Matrix4x4 m;
        for (int i = 0; i < 16; ++i)
            m.Data()[i] = static_cast<float>(100 + i);
        e->matrices = ArrayOfValues<KestoEngine::Matrix4x4>(ElementClassOf(m_Everything, "matrices"), {m});
        e->targets = ArrayOfValues<ManagedTransform*>(ElementClassOf(m_Everything, "targets"), {nullptr, m_Transform});
        Inner* element = New<Inner>("Inner");
        element->number = 77;
        element->label = Text("element");
        e->inners = ArrayOfValues<Inner*>(ElementClassOf(m_Everything, "inners"), {element});
        e->pairs = ArrayOfValues<Pair>(ElementClassOf(m_Everything, "pairs"), {{1, 2, 3}, {4, 5, 6}});
        e->modes = ArrayOfValues<IntMode>(ElementClassOf(m_Everything, "modes"), {IntMode::Mid, IntMode::Low});
        e->doubles = ArrayOfValues<double>(ElementClassOf(m_Everything, "doubles"), {0.125, -8});
        e->shorts = ListOf<int16_t>({-3, 4, 5});
        e->chars = ListOf<char16_t>({u'x', u'\u20AC'});
        e->ushorts = ListOf<uint16_t>({65535});
        e->uints = ListOf<uint32_t>({4000000000u});
        e->longs = ListOf<int64_t>({-(1LL << 50)});
        e->ulongs = ListOf<uint64_t>({~0ULL});
        e->nameList = ListOf<String*>({Text("x"), Text("yz")});
        e->innerList = ListOf<Inner*>({nullptr, New<Inner>("Inner")});
        e->floatList = nullptr;
        e->hiddenSerialized = 99;
        return e;
    }

    ScriptingClass m_Everything = nullptr;
    ManagedTransform* m_Transform = nullptr;
    ManagedGameObject* m_Owner = nullptr;
};

TEST_F(ScriptFieldTransferTest, WrittenAndReadBackIntoAFreshObjectGivesEveryValueBack)
{
    Everything* source = MakeFilled();
    const std::vector<uint8_t> bytes = WriteScriptFields(source, m_Everything);
    EXPECT_EQ(source->beforeCalls, 1);
    EXPECT_EQ(source->inner->beforeCalls, 1);
    // A null nested element is replaced by a new instance by the write.
    ASSERT_NE(source->innerList->_items->Elements()[0], nullptr);

    auto* copy = static_cast<Everything*>(ScriptingObjectNew(m_Everything));
    const ScriptFieldReadResult result = ReadScriptFields(bytes, copy, m_Everything);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.position, bytes.size());

    EXPECT_EQ(copy->flag, true);
    EXPECT_EQ(copy->smallSigned, -7);
    EXPECT_EQ(copy->smallByte, 250);
    EXPECT_EQ(copy->number, -123456);
    EXPECT_EQ(copy->single, 1.5f);
    EXPECT_EQ(copy->precise, -2.25e100);
    EXPECT_EQ(Utf8(copy->text), "before");
    EXPECT_EQ(std::memcmp(&copy->position, &source->position, sizeof(copy->position)), 0);
    EXPECT_EQ(std::memcmp(&copy->offset, &source->offset, sizeof(copy->offset)), 0);
    EXPECT_EQ(std::memcmp(&copy->tangent, &source->tangent, sizeof(copy->tangent)), 0);
    EXPECT_EQ(std::memcmp(&copy->area, &source->area, sizeof(copy->area)), 0);
    EXPECT_EQ(std::memcmp(&copy->rotation, &source->rotation, sizeof(copy->rotation)), 0);
    EXPECT_EQ(std::memcmp(&copy->matrix, &source->matrix, sizeof(copy->matrix)), 0);
    EXPECT_EQ(std::memcmp(&copy->box, &source->box, sizeof(copy->box)), 0);
    EXPECT_EQ(std::memcmp(&copy->tint, &source->tint, sizeof(copy->tint)), 0);
    EXPECT_EQ(std::memcmp(&copy->tint32, &source->tint32, sizeof(copy->tint32)), 0);
    EXPECT_EQ(copy->mask.m_Mask, 0x505);
    EXPECT_EQ(copy->intMode, IntMode::Low);
    EXPECT_EQ(copy->byteMode, ByteMode::High);
    EXPECT_EQ(copy->target, m_Transform);
    EXPECT_EQ(copy->owner, m_Owner);
    ASSERT_NE(copy->inner, nullptr);
    EXPECT_EQ(copy->inner->number, 42);
    EXPECT_EQ(Utf8(copy->inner->label), "inside");
    EXPECT_EQ(copy->inner->target, m_Transform);
    EXPECT_EQ(copy->pair.weight, 3.5f);
    EXPECT_EQ(copy->pair.count, 9);
    EXPECT_EQ(copy->pair.tag, 0xAB);
    ASSERT_NE(copy->padding, nullptr);
    EXPECT_EQ(RectOffsetValues(copy->padding)[0], 1);
    EXPECT_EQ(RectOffsetValues(copy->padding)[2], -40);

    ASSERT_EQ(copy->numbers->Length(), 3);
    EXPECT_EQ(copy->numbers->Elements()[1], -6);
    ASSERT_EQ(copy->bytes->Length(), 5);
    EXPECT_EQ(copy->bytes->Elements()[4], 5);
    ASSERT_EQ(copy->flags->Length(), 3);
    EXPECT_TRUE(copy->flags->Elements()[2]);
    ASSERT_EQ(copy->names->Length(), 3);
    EXPECT_EQ(Utf8(copy->names->Elements()[0]), "a");
    EXPECT_EQ(Utf8(copy->names->Elements()[1]), "");
    EXPECT_EQ(Utf8(copy->names->Elements()[2]), "ccc");
    ASSERT_EQ(copy->points->Length(), 2);
    EXPECT_EQ(copy->points->Elements()[1].z, 6.0f);
    ASSERT_EQ(copy->matrices->Length(), 1);
    EXPECT_EQ(std::memcmp(&copy->matrices->Elements()[0], &source->matrices->Elements()[0], 64), 0);
    ASSERT_EQ(copy->targets->Length(), 2);
    EXPECT_EQ(copy->targets->Elements()[0], nullptr);
    EXPECT_EQ(copy->targets->Elements()[1], m_Transform);
    ASSERT_EQ(copy->inners->Length(), 1);
    EXPECT_EQ(copy->inners->Elements()[0]->number, 77);
    EXPECT_EQ(Utf8(copy->inners->Elements()[0]->label), "element");
    ASSERT_EQ(copy->pairs->Length(), 2);
    EXPECT_EQ(copy->pairs->Elements()[1].tag, 6);
    ASSERT_EQ(copy->modes->Length(), 2);
    EXPECT_EQ(copy->modes->Elements()[0], IntMode::Mid);
    EXPECT_EQ(copy->doubles->Elements()[1], -8.0);
    ASSERT_NE(copy->shorts, nullptr);
    EXPECT_EQ(copy->shorts->_size, 3);
    EXPECT_EQ(copy->shorts->_items->Elements()[0], -3);
    EXPECT_EQ(copy->chars->_items->Elements()[1], u'\u20AC');
    EXPECT_EQ(copy->ushorts->_items->Elements()[0], 65535);
    EXPECT_EQ(copy->uints->_items->Elements()[0], 4000000000u);
    EXPECT_EQ(copy->longs->_items->Elements()[0], -(1LL << 50));
    EXPECT_EQ(copy->ulongs->_items->Elements()[0], ~0ULL);
    EXPECT_EQ(Utf8(copy->nameList->_items->Elements()[1]), "yz");
    ASSERT_EQ(copy->innerList->_size, 2);
    EXPECT_EQ(copy->innerList->_items->Elements()[0]->number, 11);
    // Null lists come back empty, never null.
    ASSERT_NE(copy->floatList, nullptr);
    EXPECT_EQ(copy->floatList->_size, 0);
    EXPECT_EQ(copy->hiddenSerialized, 99);

    // OnAfterDeserialize: each nested value after its fields, the script after all of them.
    EXPECT_EQ(copy->afterCalls, 1);
    EXPECT_EQ(copy->inner->afterCalls, 1);
    EXPECT_GT(copy->afterOrder, copy->inner->afterOrder);
    EXPECT_GT(copy->afterOrder, copy->innerList->_items->Elements()[1]->afterOrder);
    EXPECT_EQ(copy->beforeCalls, 0);

    // Written again, the copy gives the same bytes.
    EXPECT_EQ(WriteScriptFields(copy, m_Everything), bytes);
}

TEST_F(ScriptFieldTransferTest, NullStringsArraysListsAndEngineValuesComeBackEmptyOrDefault)
{
    auto* empty = static_cast<Everything*>(ScriptingObjectNew(m_Everything));
    const std::vector<uint8_t> bytes = WriteScriptFields(empty, m_Everything);
    // The write leaves null arrays, lists and engine values null.
    EXPECT_EQ(empty->numbers, nullptr);
    EXPECT_EQ(empty->shorts, nullptr);
    EXPECT_EQ(empty->padding, nullptr);
    // It fills a null class-typed nested field.
    ASSERT_NE(empty->inner, nullptr);
    EXPECT_EQ(empty->inner->number, 11);

    auto* copy = static_cast<Everything*>(ScriptingObjectNew(m_Everything));
    EXPECT_FALSE(ReadScriptFields(bytes, copy, m_Everything).failed);
    EXPECT_EQ(Utf8(copy->text), "");
    ASSERT_NE(copy->numbers, nullptr);
    EXPECT_EQ(copy->numbers->Length(), 0);
    ASSERT_NE(copy->names, nullptr);
    ASSERT_NE(copy->shorts, nullptr);
    EXPECT_EQ(copy->shorts->_size, 0);
    ASSERT_NE(copy->padding, nullptr);
    // A null engine value is written as a freshly constructed one.
    EXPECT_EQ(RectOffsetValues(copy->padding)[3], 4);
    EXPECT_EQ(copy->target, nullptr);
}

TEST_F(ScriptFieldTransferTest, LayoutIsLittleEndianWithSmallValuesAndStringsPaddedToFour)
{
    Everything* source = MakeFilled();
    const std::vector<uint8_t> bytes = WriteScriptFields(source, m_Everything);
    const std::vector<uint8_t> head = {
        1,    0,    0,    0,    // bool, padding
        0xF9, 0,    0,    0,    // sbyte -7, padding
        250,  0,    0,    0,    // byte, padding
        0xC0, 0x1D, 0xFE, 0xFF, // int -123456
        0,    0,    0xC0, 0x3F, // float 1.5
    };
    ASSERT_GT(bytes.size(), 64u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + head.size()), head);
    // After the double: a 6-byte string cut at U+0000, then 2 padding bytes.
    EXPECT_EQ(ReadInt32(bytes, 28), 6);
    EXPECT_EQ(std::string(bytes.begin() + 32, bytes.begin() + 38), "before");
    EXPECT_EQ(bytes[38], 0);
    EXPECT_EQ(bytes[39], 0);
    // The matrix goes row by row: the second float is row 0, column 1.
    const size_t matrixOffset = 40 + 12 + 8 + 16 + 16 + 16;
    float second = 0;
    std::memcpy(&second, bytes.data() + matrixOffset + 4, 4);
    EXPECT_EQ(second, source->matrix.get_Item(0, 1));
    // Bounds, Color, Color32, LayerMask, then the two enums (int, byte padded), then references as
    // (instance ID, 0) outside files.
    const size_t referenceOffset = matrixOffset + 64 + 24 + 16 + 4 + 4 + 4 + 4;
    EXPECT_EQ(bytes[referenceOffset - 4], 200);
    EXPECT_EQ(ReadInt32(bytes, referenceOffset), ScriptingObjectGetInstanceID(m_Transform));
    EXPECT_EQ(ReadInt32(bytes, referenceOffset + 4), 0);
}

TEST_F(ScriptFieldTransferTest, SecondReadOfTheSameDataReusesEveryArrayAndElement)
{
    Everything* source = MakeFilled();
    const std::vector<uint8_t> bytes = WriteScriptFields(source, m_Everything);
    auto* copy = static_cast<Everything*>(ScriptingObjectNew(m_Everything));
    ReadScriptFields(bytes, copy, m_Everything);
    auto* numbers = copy->numbers;
    auto* inners = copy->inners;
    Inner* element = copy->inners->Elements()[0];
    auto* shortItems = copy->shorts->_items;
    auto* innerItems = copy->innerList->_items;
    Inner* inner = copy->inner;
    auto* padding = copy->padding;
    ReadScriptFields(bytes, copy, m_Everything);
    EXPECT_EQ(copy->numbers, numbers);
    EXPECT_EQ(copy->inners, inners);
    EXPECT_EQ(copy->inners->Elements()[0], element);
    EXPECT_EQ(copy->shorts->_items, shortItems);
    EXPECT_EQ(copy->innerList->_items, innerItems);
    EXPECT_EQ(copy->inner, inner);
    EXPECT_EQ(copy->padding, padding);
    EXPECT_EQ(copy->numbers->Elements()[2], 7);
}

TEST_F(ScriptFieldTransferTest, SecondReadOfNumbersStructsArraysAndListsAllocatesNoManagedMemory)
{
    ScriptingClass twentyClass = FieldsClass("Twenty");
    auto* source = static_cast<Twenty*>(ScriptingObjectNew(twentyClass));
    source->ints = ArrayOfValues<int32_t>(ElementClassOf(twentyClass, "ints"), {1, 2, 3});
    source->pairs = ArrayOfValues<Pair>(ElementClassOf(twentyClass, "pairs"), {{1, 2, 3}});
    source->intList = ListOf<int32_t>({4, 5});
    source->b0 = true;
    const std::vector<uint8_t> bytes = WriteScriptFields(source, twentyClass);
    auto* copy = static_cast<Twenty*>(ScriptingObjectNew(twentyClass));
    ReadScriptFields(bytes, copy, twentyClass);
    FieldCommandList list;
    BuildScriptFieldCommands(twentyClass, {ScriptTransferKind::BinaryRead, 0}, list);
    std::vector<uint8_t> padded(bytes);
    padded.resize(bytes.size() + 4);
    const size_t before = GC_get_total_bytes();
    for (int i = 0; i < 3; ++i)
    {
        uint8_t* block = padded.data();
        MemoryCacherReadBlocks memory(&block, static_cast<int32_t>(bytes.size()), bytes.size() + 4);
        BinaryReadTransfer reader(0);
        reader.GetCache().InitRead(memory, 0, bytes.size());
        FieldTransferContext context;
        context.instance = reinterpret_cast<uint8_t*>(copy);
        context.klass = twentyClass;
        RunFieldCommands(list, &reader, context);
        reader.GetCache().End();
    }
    EXPECT_EQ(GC_get_total_bytes() - before, 0u);
    EXPECT_EQ(copy->intList->_items->Elements()[1], 5);
    EXPECT_TRUE(copy->b0);
}

TEST_F(ScriptFieldTransferTest, ListKeepsALongerItemsArrayWhenItsSizeMatches)
{
    auto* twenty = static_cast<Twenty*>(ScriptingObjectNew(FieldsClass("Twenty")));
    twenty->intList = ListOf<int32_t>({1, 2, 3}); // capacity 4
    const std::vector<uint8_t> bytes = WriteScriptFields(twenty, FieldsClass("Twenty"));
    auto* items = twenty->intList->_items;
    ASSERT_EQ(items->Length(), 4);
    items->Elements()[1] = 50;
    ReadScriptFields(bytes, twenty, FieldsClass("Twenty"));
    EXPECT_EQ(twenty->intList->_items, items);
    EXPECT_EQ(twenty->intList->_size, 3);
    EXPECT_EQ(items->Elements()[1], 2);
}

TEST_F(ScriptFieldTransferTest, RefusedFieldsAndFieldsWithoutKindAreNeverTransferred)
{
    ScriptingClass refusedClass = FieldsClass("Refused");
    auto* refused = static_cast<Refused*>(ScriptingObjectNew(refusedClass));
    refused->kept = 5;
    refused->privateField = 6;
    refused->shortField = 7;
    refused->longMode = LongMode::Far;
    ScriptReportCapture capture;
    const std::vector<uint8_t> bytes = WriteScriptFields(refused, refusedClass);
    // Only "kept" is written.
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(ReadInt32(bytes, 0), 5);
    const auto enumReports = capture.Containing("Unsupported enum type");
    ASSERT_EQ(enumReports.size(), 1u);
    EXPECT_NE(enumReports[0].message.find("'longMode'"), std::string::npos);
    EXPECT_NE(enumReports[0].message.find("'Refused'"), std::string::npos);
    EXPECT_EQ(enumReports[0].mode & kLogModeError, kLogModeError);

    auto* target = static_cast<Refused*>(ScriptingObjectNew(refusedClass));
    target->privateField = 60;
    target->longMode = LongMode::Far;
    target->uintField = 8;
    ReadScriptFields(std::vector<uint8_t>{9, 0, 0, 0}, target, refusedClass);
    EXPECT_EQ(target->kept, 9);
    EXPECT_EQ(target->privateField, 60);
    EXPECT_EQ(target->longMode, LongMode::Far);
    EXPECT_EQ(target->uintField, 8u);
    // The refusal is logged again by every list built.
    EXPECT_EQ(capture.Containing("Unsupported enum type").size(), 2u);
}

TEST_F(ScriptFieldTransferTest, BaseClassFieldsComeFirstAndPrivateVariablesAttributeStaysWithItsClass)
{
    ScriptingClass derivedClass = FieldsClass("DerivedScript");
    auto* derived = static_cast<DerivedScript*>(ScriptingObjectNew(derivedClass));
    derived->baseValue = 1;
    derived->basePrivate = 2;
    derived->derivedValue = 3;
    derived->derivedPrivate = 4;
    const std::vector<uint8_t> bytes = WriteScriptFields(derived, derivedClass);
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(ReadInt32(bytes, 0), 1);
    EXPECT_EQ(ReadInt32(bytes, 4), 2);
    EXPECT_EQ(ReadInt32(bytes, 8), 3);
}

TEST_F(ScriptFieldTransferTest, ClassesNestingIntoEachOtherStopAtTheDepthLimitWithOneMessage)
{
    ScriptingClass cycle = FieldsClass("Cycle");
    ScriptReportCapture capture;
    FieldCommandList list;
    BuildScriptFieldCommands(cycle, {ScriptTransferKind::BinaryWrite, 0}, list);
    const auto reports = capture.Containing("Serialization depth limit exceeded at '");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].message.find("at 'Fields::P"), std::string::npos);
    EXPECT_NE(reports[0].message.find("There may be an object composition cycle"), std::string::npos);
    EXPECT_TRUE(list.depthError);
    // root(Ping d1) pong(d2) ping(d3) ... : eight nested values, the last without class or array fields.
    int nested = 0;
    int vectors = 0;
    for (const FieldTransferCommand& command : list.commands)
    {
        nested += command.valueKind == ScriptFieldKind::Nested && command.elementOperation == nullptr;
        vectors += command.valueKind == ScriptFieldKind::Vector3;
    }
    EXPECT_EQ(nested, 8);
    // Struct fields survive at any depth.
    EXPECT_GE(vectors, 4);
    EXPECT_EQ(list.commands.back().valueKind, ScriptFieldKind::Int32);
}

TEST_F(ScriptFieldTransferTest, CommandListsAreBuiltOncePerClassAndPublishedByOneSwap)
{
    ScriptingClass twentyClass = FieldsClass("Twenty");
    MonoScriptCache* cache = MonoScriptCache::Build(twentyClass, false, nullptr);
    ASSERT_NE(cache, nullptr);
    ASSERT_EQ(cache->serializationCommands.load(), nullptr);
    const int64_t before = GetScriptTransferCacheBuildCount();
    std::atomic<const FieldCommandList*> seen[4] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            ScriptingThread thread = ScriptingThreadAttach();
            seen[t] = GetScriptTransferCommands(cache, {ScriptTransferKind::BinaryRead, 0});
            ScriptingThreadDetach(thread);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(GetScriptTransferCacheBuildCount() - before, 1);
    for (auto& list : seen)
        EXPECT_EQ(list.load(), seen[0].load());
    const FieldCommandList* read = GetScriptTransferCommands(cache, {ScriptTransferKind::BinaryRead, 0});
    EXPECT_EQ(read, seen[0].load());
    EXPECT_NE(GetScriptTransferCommands(cache, {ScriptTransferKind::BinaryWrite, 0}), read);
    EXPECT_NE(GetScriptTransferCommands(cache, {ScriptTransferKind::TypeTree, 0}), nullptr);
    EXPECT_NE(GetScriptTransferCommands(cache, {ScriptTransferKind::Remap, 1}), nullptr);
    EXPECT_EQ(GetScriptTransferCommands(cache, {ScriptTransferKind::Remap, 0}), nullptr);
    EXPECT_EQ(GetScriptTransferCacheBuildCount() - before, 1);

    auto* twenty = static_cast<Twenty*>(ScriptingObjectNew(twentyClass));
    twenty->a1 = 17;
    auto* copy = static_cast<Twenty*>(ScriptingObjectNew(twentyClass));
    ReadScriptFields(WriteScriptFields(twenty, twentyClass, cache), copy, twentyClass, cache);
    EXPECT_EQ(copy->a1, 17);
    EXPECT_EQ(GetScriptTransferCacheBuildCount() - before, 1);
    MonoScriptCache::Release(cache);
}

class ScriptFieldBadStreamTest : public ScriptFieldTransferTest
{
protected:
    // Twenty's stream up to (not including) its "ints" array, from a default instance.
    std::vector<uint8_t> PrefixBeforeInts()
    {
        auto* twenty = static_cast<Twenty*>(ScriptingObjectNew(FieldsClass("Twenty")));
        std::vector<uint8_t> bytes = WriteScriptFields(twenty, FieldsClass("Twenty"));
        // ints, floats, points, intList and pairs each wrote a count of 0.
        bytes.resize(bytes.size() - 5 * 4);
        return bytes;
    }
};

TEST_F(ScriptFieldBadStreamTest, BadCountsFailTheReaderNameTheFieldAndLeaveEmptyArrays)
{
    for (const int32_t count : {-1, 1 << 30})
    {
        std::vector<uint8_t> bytes = PrefixBeforeInts();
        AppendInt32(bytes, count);
        for (int i = 0; i < 4; ++i)
            AppendInt32(bytes, 0);
        auto* twenty = static_cast<Twenty*>(ScriptingObjectNew(FieldsClass("Twenty")));
        twenty->a0 = 1;
        ScriptReportCapture capture;
        const ScriptFieldReadResult result = ReadScriptFields(bytes, twenty, FieldsClass("Twenty"));
        EXPECT_TRUE(result.failed) << count;
        EXPECT_EQ(capture.Containing("'ints'").size(), 1u) << count;
        ASSERT_NE(twenty->ints, nullptr);
        EXPECT_EQ(twenty->ints->Length(), 0);
        // The read went on with the following fields.
        ASSERT_NE(twenty->intList, nullptr);
        EXPECT_EQ(twenty->intList->_size, 0);
    }
}

TEST_F(ScriptFieldBadStreamTest, ReadingPastTheEndGivesZerosAndTheErrorFlag)
{
    auto* twenty = static_cast<Twenty*>(ScriptingObjectNew(FieldsClass("Twenty")));
    twenty->a0 = 5;
    twenty->a1 = 6;
    twenty->f0 = 1.0f;
    ScriptReportCapture capture;
    std::vector<uint8_t> bytes;
    AppendInt32(bytes, 3);
    const ScriptFieldReadResult result = ReadScriptFields(bytes, twenty, FieldsClass("Twenty"));
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(twenty->a0, 3);
    EXPECT_EQ(twenty->a1, 0);
    EXPECT_EQ(twenty->f0, 0.0f);
    ASSERT_NE(twenty->ints, nullptr);
    EXPECT_EQ(twenty->ints->Length(), 0);
}

TEST_F(ScriptFieldTransferTest, AReferenceToAnObjectOfAnotherClassIsStoredAsNull)
{
    Everything* source = MakeFilled();
    source->target = reinterpret_cast<ManagedTransform*>(m_Owner); // a game object where a transform belongs
    const std::vector<uint8_t> bytes = WriteScriptFields(source, m_Everything);
    auto* copy = static_cast<Everything*>(ScriptingObjectNew(m_Everything));
    ReadScriptFields(bytes, copy, m_Everything);
    EXPECT_EQ(copy->target, nullptr);
    EXPECT_EQ(copy->owner, m_Owner);
}

TEST_F(ScriptFieldTransferTest, InstanceIDZeroGivesNullOnBothPaths)
{
    EXPECT_EQ(InstanceIDToScriptingObject(0, 0), nullptr);
    EXPECT_EQ(InstanceIDToScriptingObject(0, kTransferLoadingThread), nullptr);
    GameObject* gameObject = MakeGameObject("Found");
    ScriptingObject wrapper = CreateOrGetScriptingWrapper(gameObject);
    EXPECT_EQ(InstanceIDToScriptingObject(gameObject->GetInstanceID(), kTransferLoadingThread), wrapper);
    EXPECT_EQ(InstanceIDToScriptingObject(gameObject->GetInstanceID(), 0), wrapper);
}

TEST_F(ScriptFieldTransferTest, AccessorTreatsArraysAndListsAlike)
{
    auto* twenty = static_cast<Twenty*>(ScriptingObjectNew(FieldsClass("Twenty")));
    ScriptingFieldRef ref{true, twenty, FieldsClass("Twenty")};
    ScriptingField intsField = ScriptingClassGetFieldFromName(FieldsClass("Twenty"), "ints");
    ScriptingField listField = ScriptingClassGetFieldFromName(FieldsClass("Twenty"), "intList");
    EXPECT_EQ(ArrayOrListAccessor(ref, intsField).Get().length, -1);
    // A null list: the accessor works on a new list that reaches the field only through Set.
    ArrayOrListAccessor list(ref, listField);
    EXPECT_EQ(list.Get().length, -1);
    EXPECT_EQ(twenty->intList, nullptr);
    ScriptingArray items = ScriptingArrayNew(list.GetElementClass(), 8);
    list.Set(items, 3);
    ASSERT_NE(twenty->intList, nullptr);
    const ArraySlot slot = ArrayOrListAccessor(ref, listField).Get();
    EXPECT_EQ(slot.array, items);
    EXPECT_EQ(slot.length, 3);
    // A struct field inside an array element is addressed 16 bytes before its declared offset.
    ScriptingFieldRef inlineRef{false, twenty, nullptr};
    EXPECT_EQ(inlineRef.FieldAddress(intsField) + 16, ref.FieldAddress(intsField));
}
} // namespace

namespace scriptfields
{
// Met only by the test below, so its commands are compiled there, without the handler.
struct Unhandled : lintra::Object
{
    LINTRA_OBJECT(Unhandled, lintra::Object)
    int32_t before;
    RectOffset* margin;
    int32_t after;
};
// clang-format off
LINTRA_CLASS(Unhandled, "Assembly-CSharp.dll", "Fields", "Unhandled", lintra::Object, lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(before, lintra::kFieldPublic)
    LINTRA_FIELD(margin, lintra::kFieldPublic)
    LINTRA_FIELD(after, lintra::kFieldPublic)
LINTRA_END()
// clang-format on
} // namespace scriptfields

TEST_F(ScriptFieldTransferTest, AnEngineValueFieldWithoutItsHandlerIsAnErrorNamingTheFieldAndClass)
{
    UnregisterRectOffsetHandlers();
    ScriptReportCapture capture;
    ScriptingClass klass = FieldsClass("Unhandled");
    auto* source = static_cast<scriptfields::Unhandled*>(ScriptingObjectNew(klass));
    source->before = 3;
    source->after = 9;
    const std::vector<uint8_t> bytes = WriteScriptFields(source, klass);
    // The other fields are still saved; the margin is not, and says so once.
    EXPECT_EQ(bytes.size(), 8u);
    const std::vector<CapturedReport> reports = capture.Containing("'margin'");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, "Field 'margin' in class 'Unhandled' is of type 'KestoEngine.RectOffset', which cannot be "
                                  "serialized: its engine value has no transfer installed; the field is not saved or loaded");
    EXPECT_EQ(reports[0].mode, kLogModeError);
    RegisterRectOffsetHandlers();
}
