#pragma once

#include "Runtime/Foundation/Utilities/IntrusiveList.h"

using PhysicsListNode = IntrusiveListNode;
using PhysicsList = IntrusiveList;
