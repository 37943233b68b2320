#pragma once
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"

#include <cstdint>
#include <list>
#include <string>

// The serialized layout of a class as a tree of named, typed nodes, one per field, in transfer
// order. Trees made for a live object also record where each value lies inside the object, so
// that a field can be found by a dotted path of field names and read or written in place.
class TypeTree
{
public:
    using String = std::basic_string<char, std::char_traits<char>, LabelledStlAllocator<char, kMemTypeTree>>;
    using Children = std::list<TypeTree, LabelledStlAllocator<TypeTree, kMemTypeTree>>;

    TypeTree() = default;
    ~TypeTree() = default;
    // The whole subtree, every field of every node; children point at their parents in the copy.
    TypeTree(const TypeTree& other);
    // Copies children, type, name, byte size, index, array mark, version and meta flags; this
    // node's father, byte offset and data pointer stay as they were, and so do those of the
    // children that already existed.
    TypeTree& operator=(const TypeTree& other);

    // The node reached from node by a path of child names joined by '.', not naming node itself;
    // null when a name is empty or no child has exactly that name.
    static const TypeTree* FindNodeByPath(const TypeTree& node, const char* path);
    static TypeTree* FindNodeByPath(TypeTree& node, const char* path);

    TypeTree& AppendChild();

    Children m_Children;
    TypeTree* m_Father = nullptr;
    String m_Type;
    String m_Name;
    // Bytes in a binary stream; -1 when variable.
    int32_t m_ByteSize = -1;
    // Creation order over the whole tree (root 0), or -1.
    int32_t m_Index = -1;
    // An array's first child is its count "size", its second describes one element.
    int32_t m_IsArray = 0;
    int32_t m_Version = 1;
    uint32_t m_MetaFlags = 0;
    // Offset of the value from the object's start when it lies inside the object, else -1.
    int32_t m_ByteOffset = -1;
    void* m_DirectPtr = nullptr;
};
