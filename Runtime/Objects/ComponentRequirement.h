#pragma once

#include <cstdint>
#include <vector>

// The built-in rules between native component classes: which classes a component needs on its
// game object, which it cannot share one with, and which may occur more than once. Built on
// the first query; main thread only.

using SortedClassIDList = std::vector<int32_t>;

// Registered with the start-up table at order 0.
void CreateComponentRequirementTables();
void DestroyComponentRequirementTables();

// Empty lists for classes without rules (and outside start-up and shut-down).
const SortedClassIDList& GetRequiredComponentClasses(int32_t classID);
const SortedClassIDList& GetConflictingComponentClasses(int32_t classID);
// Exactly that class ID; derived classes are not covered.
bool IsMultipleComponentAllowed(int32_t classID);

bool SortedIntListContains(const SortedClassIDList& list, int32_t classID);

// The two steps the build performs per rule: the other class goes into the list of the class
// and of every class derived from it.
void AddComponentRequirement(const char* className, const char* requiredClassName);
void AddComponentConflict(const char* className, const char* conflictingClassName);
