#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Physics2D/Collision2D.h"

// The sample's contact reporter: a 2D body's script that logs the collision messages it receives
// with what the Collision2D says ("Contact Box: OnCollisionEnter2D Contact Ground normal 0.00
// 1.00 relative velocity 0.00 -1.23 points 2").
namespace Sample
{
struct ContactReporter : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ContactReporter, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnCollisionEnter2D, KestoEngine::Collision2D* collision)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnCollisionStay2D, KestoEngine::Collision2D* collision)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnCollisionExit2D, KestoEngine::Collision2D* collision)

private:
    void Report(const char* message, KestoEngine::Collision2D* collision);
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleContactReporter();
} // namespace Sample
