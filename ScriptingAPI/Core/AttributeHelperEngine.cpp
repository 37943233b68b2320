#include "ScriptingAPI/Core/AttributeHelperEngine.h"

#include "Kits/ClassLibrary/System/Reflection.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"

#include <vector>

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(AttributeHelperEngine, "KestoEngine.dll", "KestoEngine", "AttributeHelperEngine", lintra::Object, 0)
    LINTRA_METHOD(GetRequiredComponents, lintra::kMethodPrivate)
    LINTRA_METHOD(GetParentTypeDisallowingMultipleInclusion, lintra::kMethodPrivate)
    LINTRA_METHOD(CheckIsEditorScript, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

namespace
{
template <class T>
lintra::Type* TypeOf()
{
    return lintra::ClassGetTypeObject(&lintra::ClassStorage<T>());
}

// The class and its bases, nearest first, stopping before MonoBehaviour (or at the root).
std::vector<lintra::Type*> ClassChain(lintra::Type* klass)
{
    std::vector<lintra::Type*> chain;
    lintra::Type* monoBehaviour = TypeOf<MonoBehaviour>();
    for (lintra::Type* type = klass; type != nullptr && type != monoBehaviour;
         type = System::TypeMembers::get_BaseType(type))
        chain.push_back(type);
    return chain;
}

template <class Attribute>
lintra::ArrayOf<lintra::Object*>* OwnAttributes(lintra::Type* type)
{
    return System::TypeMembers::GetCustomAttributes(type, TypeOf<Attribute>(), false);
}

template <class Attribute>
bool HasOwnAttribute(lintra::Type* type)
{
    lintra::ArrayOf<lintra::Object*>* found = OwnAttributes<Attribute>(type);
    return found != nullptr && found->Length() > 0;
}

lintra::ArrayOf<lintra::Type*>* NewTypeArray(intptr_t length)
{
    return lintra::NewArrayOf<lintra::Type*>(lintra::ClassOf<lintra::Type*>(), length);
}
} // namespace

void LinkAttributeHelperEngineClasses()
{
}

lintra::ArrayOf<lintra::Type*>* AttributeHelperEngine::GetRequiredComponents(lintra::Type* klass)
{
    if (klass == nullptr)
        return nullptr;
    lintra::Type* monoBehaviour = TypeOf<MonoBehaviour>();
    std::vector<lintra::Type*> list;
    bool started = false;
    for (lintra::Type* type : ClassChain(klass))
    {
        lintra::ArrayOf<lintra::Object*>* attributes = OwnAttributes<RequireComponent>(type);
        const int32_t count = attributes != nullptr ? attributes->Length() : 0;
        for (int32_t i = 0; i < count; ++i)
        {
            auto* attribute = lintra::Cast<RequireComponent>(attributes->Elements()[i]);
            if (!started && count == 1 && System::TypeMembers::get_BaseType(type) == monoBehaviour)
            {
                lintra::ArrayOf<lintra::Type*>* slots = NewTypeArray(3);
                slots->Elements()[0] = attribute->m_Type0;
                slots->Elements()[1] = attribute->m_Type1;
                slots->Elements()[2] = attribute->m_Type2;
                return slots;
            }
            started = true;
            for (lintra::Type* required : {attribute->m_Type0, attribute->m_Type1, attribute->m_Type2})
            {
                if (required != nullptr)
                    list.push_back(required);
            }
        }
    }
    if (!started)
        return nullptr;
    lintra::ArrayOf<lintra::Type*>* result = NewTypeArray(static_cast<intptr_t>(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        result->Elements()[i] = list[i];
    return result;
}

lintra::Type* AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(lintra::Type* type)
{
    const std::vector<lintra::Type*> chain = ClassChain(type);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        if (HasOwnAttribute<DisallowMultipleComponent>(*it))
            return *it;
    }
    return nullptr;
}

bool AttributeHelperEngine::CheckIsEditorScript(lintra::Type* klass)
{
    for (lintra::Type* type : ClassChain(klass))
    {
        if (HasOwnAttribute<ExecuteInEditMode>(type))
            return true;
    }
    return false;
}
} // namespace KestoEngine
