#pragma once

// The native side of KestoEngine.Coroutine and KestoEngine.AsyncOperation: the release of their
// records from the handles' finalizers and the operation's done query. Registering them also
// links the waits of coroutines on operations and downloads (CoroutineWaits.h).
void RegisterYieldInstructionBindings();
