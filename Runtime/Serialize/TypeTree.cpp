#include "Runtime/Serialize/TypeTree.h"

#include <cstring>

TypeTree::TypeTree(const TypeTree& other)
    : m_Father(other.m_Father), m_Type(other.m_Type), m_Name(other.m_Name), m_ByteSize(other.m_ByteSize),
      m_Index(other.m_Index), m_IsArray(other.m_IsArray), m_Version(other.m_Version), m_MetaFlags(other.m_MetaFlags),
      m_ByteOffset(other.m_ByteOffset), m_DirectPtr(other.m_DirectPtr)
{
    for (const TypeTree& child : other.m_Children)
    {
        m_Children.push_back(child);
        m_Children.back().m_Father = this;
    }
}

TypeTree& TypeTree::operator=(const TypeTree& other)
{
    if (this == &other)
        return *this;
    while (m_Children.size() > other.m_Children.size())
        m_Children.pop_back();
    while (m_Children.size() < other.m_Children.size())
        m_Children.emplace_back();
    auto source = other.m_Children.begin();
    for (TypeTree& child : m_Children)
    {
        child = *source++;
        child.m_Father = this;
    }
    m_Type = other.m_Type;
    m_Name = other.m_Name;
    m_ByteSize = other.m_ByteSize;
    m_Index = other.m_Index;
    m_IsArray = other.m_IsArray;
    m_Version = other.m_Version;
    m_MetaFlags = other.m_MetaFlags;
    return *this;
}

TypeTree& TypeTree::AppendChild()
{
    TypeTree& child = m_Children.emplace_back();
    child.m_Father = this;
    return child;
}

const TypeTree* TypeTree::FindNodeByPath(const TypeTree& node, const char* path)
{
    const TypeTree* current = &node;
    while (true)
    {
        const char* dot = std::strchr(path, '.');
        const size_t length = dot != nullptr ? static_cast<size_t>(dot - path) : std::strlen(path);
        if (length == 0)
            return nullptr;
        const TypeTree* found = nullptr;
        for (const TypeTree& child : current->m_Children)
        {
            if (child.m_Name.size() == length && std::memcmp(child.m_Name.data(), path, length) == 0)
            {
                found = &child;
                break;
            }
        }
        if (found == nullptr || dot == nullptr)
            return found;
        current = found;
        path = dot + 1;
    }
}

TypeTree* TypeTree::FindNodeByPath(TypeTree& node, const char* path)
{
    return const_cast<TypeTree*>(FindNodeByPath(static_cast<const TypeTree&>(node), path));
}
