#pragma once

#include "Runtime/Foundation/Utilities/IntrusiveList.h"

using Physics2DListNode = IntrusiveListNode;
using Physics2DList = IntrusiveList;
