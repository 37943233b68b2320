#pragma once
#include <cstdint>

class Object;
class TypeTree;

// Replaces the tree by the layout of the live object, with each node's offset inside it.
void GenerateTypeTree(Object& object, TypeTree& tree, uint32_t flags);
