#pragma once
// Type trees of live objects as text, one node per line, for comparing with layout tables.
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

#include <cstdio>
#include <string>
#include <vector>

// "name type bytes meta version", with the builder's own alignment marks kept apart as " align".
inline std::string DescribeTypeTreeNode(const TypeTree& node)
{
    char line[256];
    const uint32_t alignMarks = kMetaAlignAfter | kMetaAnyChildAligned;
    std::snprintf(line, sizeof(line), "%s %s %d 0x%x v%d%s", node.m_Name.c_str(), node.m_Type.c_str(),
                  node.m_ByteSize, node.m_MetaFlags & ~alignMarks, node.m_Version,
                  (node.m_MetaFlags & kMetaAlignAfter) != 0 ? " align" : "");
    return line;
}

// The direct children of the node at the path (the root itself for an empty path).
inline std::vector<std::string> DescribeTypeTreeChildren(Object& object, const char* path = "")
{
    TypeTree tree;
    GenerateTypeTree(object, tree, 0);
    const TypeTree* node = path[0] == '\0' ? &tree : TypeTree::FindNodeByPath(tree, path);
    std::vector<std::string> lines;
    if (node == nullptr)
        return lines;
    lines.push_back(DescribeTypeTreeNode(*node));
    for (const TypeTree& child : node->m_Children)
        lines.push_back(DescribeTypeTreeNode(child));
    return lines;
}
