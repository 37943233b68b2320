#include "Tools/ContentBuilder/ScriptFields.h"

#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "Kits/Lintra/LintraObject.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/Object.h"
#include "ScriptingAPI/Core/Object.h"
#include "Tools/ContentBuilder/FieldPath.h"
#include "Tools/ContentBuilder/ValueWords.h"

#include <cstring>
#include <vector>

namespace Content
{
namespace
{
// The stored field of the class or of one of its bases.
const lintra::FieldInfo* FindStoredField(lintra::ClassInfo* klass, const std::string& name)
{
    for (lintra::ClassInfo* walk = klass; walk != nullptr; walk = ScriptingClassGetParent(walk))
        if (const lintra::FieldInfo* field = lintra::ClassGetFieldFromName(walk, name.c_str()))
            return (field->flags & (lintra::kFieldStatic | lintra::kFieldNotSerialized | lintra::kFieldLiteral)) == 0
                       ? field
                       : nullptr;
    return nullptr;
}

// Where a value lives: an instance field, a struct's member or an array element, of that type.
struct Slot
{
    char* address = nullptr;
    const lintra::TypeRecord* type = nullptr;
};

bool IsReferenceType(const lintra::TypeRecord* type)
{
    return type->code == lintra::TypeCode::Class || type->code == lintra::TypeCode::String ||
           type->code == lintra::TypeCode::Object || type->code == lintra::TypeCode::SzArray;
}

// The bytes an element of the type takes in an array or a struct.
size_t StorageSize(const lintra::TypeRecord* type)
{
    if (IsReferenceType(type) || type->klass == nullptr)
        return sizeof(void*);
    return static_cast<size_t>(type->klass->instanceSize) - sizeof(lintra::Object);
}

// An engine object's class (a component, an asset), whose fields hold references.
bool IsEngineObjectClass(lintra::ClassInfo* klass)
{
    return klass != nullptr && ScriptingClassToClassID(klass) >= 0;
}

class ScriptFieldSetter
{
public:
    ScriptFieldSetter(const SceneField& field, const ScriptReferenceResolver& resolve, std::string& problem)
        : m_Field(field), m_Resolve(resolve), m_Problem(problem)
    {
    }

    bool Set(lintra::Object* instance, lintra::ClassInfo* klass)
    {
        std::vector<FieldPathStep> steps;
        if (!ParseFieldPath(m_Field.name, steps, m_Problem))
            return false;
        const std::vector<std::string> words = ValueWordsOf(m_Field.value, m_Field.moreValues);
        Slot slot;
        std::string walked;
        lintra::Object* object = instance;
        lintra::ClassInfo* container = klass;
        char* structData = nullptr; // the members of the struct the path is in, when it is in one
        for (const FieldPathStep& step : steps)
        {
            if (step.kind == FieldPathStep::Kind::Name)
            {
                if (slot.type != nullptr && !Enter(slot, walked, object, container, structData))
                    return false;
                const lintra::FieldInfo* field = FindStoredField(container, step.name);
                if (field == nullptr)
                    return Refuse(walked.empty() ? "class \"" + std::string(ScriptingClassGetName(klass)) +
                                                       "\" has no stored field \"" + step.name + "\""
                                                 : "field \"" + walked + "\" has no stored field \"" + step.name + "\"");
                slot.address = structData != nullptr
                                   ? structData + (field->offset - static_cast<int32_t>(sizeof(lintra::Object)))
                                   : reinterpret_cast<char*>(object) + field->offset;
                slot.type = field->type;
                walked += (walked.empty() ? "" : ".") + step.name;
                continue;
            }
            walked += step.kind == FieldPathStep::Kind::Index ? "[" + std::to_string(step.index) + "]" : "[" + step.name + "]";
            if (slot.type->code != lintra::TypeCode::SzArray || step.kind != FieldPathStep::Kind::Index)
                return Refuse("field \"" + walked + "\" names an element, but its field is no array");
            if (!Element(slot, static_cast<size_t>(step.index), walked))
                return false;
        }
        return Assign(slot, words, true);
    }

private:
    bool Refuse(const std::string& problem)
    {
        m_Problem = problem;
        return false;
    }

    std::string Misfit(const std::string& wanted, const std::vector<std::string>& words) const
    {
        std::string given;
        for (const std::string& word : words)
            given += (given.empty() ? "" : " ") + word;
        return "field \"" + m_Field.name + "\" takes " + wanted + ", not \"" + given + "\"";
    }

    // Into the class or struct the slot holds, to name one of its fields.
    bool Enter(const Slot& slot, const std::string& walked, lintra::Object*& object, lintra::ClassInfo*& container,
               char*& structData)
    {
        lintra::ClassInfo* klass = slot.type->klass;
        if (slot.type->code == lintra::TypeCode::ValueType && klass != nullptr && !klass->isEnum)
        {
            container = klass;
            structData = slot.address;
            return true;
        }
        if (slot.type->code != lintra::TypeCode::Class || klass == nullptr)
            return Refuse("field \"" + walked + "\" holds no fields of its own");
        if (IsEngineObjectClass(klass))
            return Refuse("field path \"" + m_Field.name + "\" goes into \"" + walked +
                          "\", a reference to an object of class " + ScriptingClassGetName(klass) +
                          ", whose fields are that object's own");
        lintra::Object* nested = nullptr;
        std::memcpy(&nested, slot.address, sizeof(nested));
        if (nested == nullptr)
        {
            // A serializable class's field holds an instance as soon as the script is read.
            nested = ScriptingObjectNew(klass);
            ScriptingObjectRunDefaultConstructorLogged(nested);
            std::memcpy(slot.address, &nested, sizeof(nested));
        }
        object = nested;
        container = klass;
        structData = nullptr;
        return true;
    }

    // The element of the array the slot holds; the one past its end makes the array longer.
    bool Element(Slot& slot, size_t index, const std::string& walked)
    {
        const lintra::TypeRecord* element = slot.type->element;
        if (element == nullptr || element->klass == nullptr)
            return Refuse("field \"" + walked + "\" is an array of elements no value sets");
        lintra::Array* array = nullptr;
        std::memcpy(&array, slot.address, sizeof(array));
        const size_t length = array != nullptr ? static_cast<size_t>(array->Length()) : 0;
        const size_t stride = StorageSize(element);
        if (index > length)
            return Refuse("field \"" + walked + "\" is past the end of an array of " + std::to_string(length) +
                          " (an array grows by the element one past its end)");
        if (index == length)
        {
            lintra::Array* longer = lintra::NewArray(element->klass, static_cast<intptr_t>(length + 1));
            if (array != nullptr)
                std::memcpy(longer->Data(), array->Data(), length * stride);
            std::memcpy(slot.address, &longer, sizeof(longer));
            array = longer;
        }
        slot.address = array->Data() + index * stride;
        slot.type = element;
        return true;
    }

    bool Assign(const Slot& slot, const std::vector<std::string>& words, bool wholeField)
    {
        const lintra::TypeRecord* type = slot.type;
        if (type->code == lintra::TypeCode::SzArray && wholeField)
            return AssignArray(slot, words);
        if (type->code == lintra::TypeCode::ValueType && type->klass != nullptr && !type->klass->isEnum)
            return AssignStruct(slot, words);
        if (words.size() != 1)
            return Refuse("field \"" + m_Field.name + "\" takes one value, not " + std::to_string(words.size()));
        return AssignOne(slot.address, type, words[0]);
    }

    // An array of as many elements as values, each read as a field of the element's type.
    bool AssignArray(const Slot& slot, const std::vector<std::string>& words)
    {
        const lintra::TypeRecord* element = slot.type->element;
        if (element == nullptr || element->klass == nullptr)
            return Refuse("field \"" + m_Field.name +
                          "\" takes no value the sources can give (its type is not supported)");
        lintra::Array* array = lintra::NewArray(element->klass, static_cast<intptr_t>(words.size()));
        const size_t stride = StorageSize(element);
        for (size_t i = 0; i < words.size(); ++i)
            if (!Assign(Slot{array->Data() + i * stride, element}, {words[i]}, false))
                return false;
        std::memcpy(slot.address, &array, sizeof(array));
        return true;
    }

    // A struct of numbers (a vector, colour, rectangle): its members' numbers in order.
    bool AssignStruct(const Slot& slot, const std::vector<std::string>& words)
    {
        lintra::ClassInfo* klass = slot.type->klass;
        std::vector<const lintra::FieldInfo*> members;
        for (const lintra::FieldInfo& field : klass->fields)
            if ((field.flags & (lintra::kFieldStatic | lintra::kFieldLiteral)) == 0)
                members.push_back(&field);
        const std::string typeName = ScriptingClassGetName(klass);
        std::string names;
        for (const lintra::FieldInfo* member : members)
        {
            const lintra::TypeCode code = member->type->code;
            if (code != lintra::TypeCode::R4 && code != lintra::TypeCode::R8 && code != lintra::TypeCode::I4 &&
                code != lintra::TypeCode::U1 && code != lintra::TypeCode::I2 && code != lintra::TypeCode::U2 &&
                code != lintra::TypeCode::U4 && code != lintra::TypeCode::I1)
                return Refuse("field \"" + m_Field.name + "\" holds fields of its own (a " + typeName +
                              "): set them by their paths");
            names += std::string(names.empty() ? "" : " ") + member->name;
        }
        const std::vector<std::string> numbers = NumberTokens(words);
        if (numbers.size() != members.size())
            return Refuse(Misfit(CountWord(members.size()) + " numbers (\"" + names + "\")", words));
        for (size_t i = 0; i < members.size(); ++i)
        {
            char* address = slot.address + (members[i]->offset - static_cast<int32_t>(sizeof(lintra::Object)));
            if (!AssignOne(address, members[i]->type, numbers[i]))
                return Refuse(Misfit(CountWord(members.size()) + " numbers (\"" + names + "\")", words));
        }
        return true;
    }

    // An enumeration's member by name, as its literal field holds the value.
    static bool EnumMember(lintra::ClassInfo* klass, const std::string& name, uint64_t& value, size_t size)
    {
        for (const lintra::FieldInfo& field : klass->fields)
            if ((field.flags & lintra::kFieldLiteral) != 0 && name == field.name && field.staticAddress != nullptr)
            {
                value = 0;
                std::memcpy(&value, field.staticAddress, size);
                return true;
            }
        return false;
    }

    bool AssignOne(char* slot, const lintra::TypeRecord* type, const std::string& word)
    {
        const std::vector<std::string> words = {word};
        lintra::TypeCode code = type->code;
        lintra::ClassInfo* enumClass = nullptr;
        if (code == lintra::TypeCode::ValueType && type->klass != nullptr && type->klass->isEnum &&
            type->klass->element != nullptr)
        {
            enumClass = type->klass;
            code = type->klass->element->code;
        }
        struct Whole
        {
            lintra::TypeCode code;
            int32_t bytes;
            bool isSigned;
        };
        static const Whole kWholes[] = {{lintra::TypeCode::I1, 1, true},  {lintra::TypeCode::U1, 1, false},
                                        {lintra::TypeCode::I2, 2, true},  {lintra::TypeCode::U2, 2, false},
                                        {lintra::TypeCode::I4, 4, true},  {lintra::TypeCode::U4, 4, false},
                                        {lintra::TypeCode::I8, 8, true},  {lintra::TypeCode::U8, 8, false},
                                        {lintra::TypeCode::Char, 2, false}};
        for (const Whole& whole : kWholes)
        {
            if (whole.code != code)
                continue;
            uint64_t value = 0;
            if (!ParseWholeWord(word, whole.bytes, whole.isSigned, value) &&
                (enumClass == nullptr || !EnumMember(enumClass, word, value, static_cast<size_t>(whole.bytes))))
                return Refuse(Misfit(enumClass != nullptr ? "a member of " + std::string(ScriptingClassGetName(enumClass)) +
                                                                " or its number"
                                                          : "a whole number",
                                     words));
            std::memcpy(slot, &value, static_cast<size_t>(whole.bytes));
            return true;
        }
        switch (code)
        {
            case lintra::TypeCode::Boolean:
            {
                bool value = false;
                if (!ParseBoolWord(word, value))
                    return Refuse(Misfit("true or false", words));
                std::memcpy(slot, &value, sizeof(value));
                return true;
            }
            case lintra::TypeCode::R4:
            {
                float value = 0;
                if (!ParseFloatWord(word, value))
                    return Refuse(Misfit("a number", words));
                std::memcpy(slot, &value, sizeof(value));
                return true;
            }
            case lintra::TypeCode::R8:
            {
                double value = 0;
                if (!ParseDoubleWord(word, value))
                    return Refuse(Misfit("a number", words));
                std::memcpy(slot, &value, sizeof(value));
                return true;
            }
            case lintra::TypeCode::String:
            {
                ScriptingString value = ScriptingStringNew(word.c_str());
                std::memcpy(slot, &value, sizeof(value));
                return true;
            }
            case lintra::TypeCode::Class:
                if (IsEngineObjectClass(type->klass) && word == kNoReference)
                {
                    std::memset(slot, 0, sizeof(void*));
                    return true;
                }
                if (IsEngineObjectClass(type->klass))
                {
                    std::string problem;
                    Object* target = m_Resolve(word, type->klass, problem);
                    if (target == nullptr)
                        return Refuse("field \"" + m_Field.name + "\" " + problem);
                    SetReferenceAt(slot, *target);
                    return true;
                }
                break;
            default:
                break;
        }
        return Refuse(Misfit("no value the sources can give (its type is not supported)", words));
    }

public:
    static void SetReferenceAt(char* slot, Object& target)
    {
        ScriptingObject wrapper = CreateScriptingObjectForClassID(target.GetClassID());
        const int32_t id = target.GetInstanceID();
        std::memcpy(reinterpret_cast<char*>(wrapper) + KestoEngine::kObjectInstanceIDOffset, &id, sizeof(id));
        std::memcpy(slot, &wrapper, sizeof(wrapper));
    }

private:
    const SceneField& m_Field;
    const ScriptReferenceResolver& m_Resolve;
    std::string& m_Problem;
};
} // namespace

bool SetScriptField(lintra::Object* instance, lintra::ClassInfo* klass, const SceneField& field,
                    const ScriptReferenceResolver& resolve, std::string& problem)
{
    ScriptFieldSetter setter(field, resolve, problem);
    return setter.Set(instance, klass);
}

void SetScriptReference(lintra::Object* instance, lintra::ClassInfo* klass, const char* fieldName, Object& target)
{
    if (const lintra::FieldInfo* field = FindStoredField(klass, fieldName))
        ScriptFieldSetter::SetReferenceAt(reinterpret_cast<char*>(instance) + field->offset, target);
}
} // namespace Content
