#pragma once

// Whether scripts may read the screen back. A texture taken from a download whose security
// policy refused access forbids it for the rest of the run, so the downloaded pixels cannot be
// read through the frame they were drawn into.
bool IsScreenReadAllowed();
void ForbidScreenRead();
// Only for a new run in the same process (tests).
void ResetScreenReadPermission();
