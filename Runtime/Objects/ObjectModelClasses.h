#pragma once

// The object model's classes (ClassType.h declares their types): the first registration of the
// top-level step.
void RegisterObjectModelClasses();
