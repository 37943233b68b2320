#pragma once

// The one top-level registration step, shared by the player and the tools: each library adds
// the engine classes it defines, lowest layer first, then the modules add theirs, and every
// class of the table that no library defines yet is added bare. Run once, before
// ClassRegistry::Initialize.
void RegisterAllClasses();
