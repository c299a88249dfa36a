/*
 * Starts a countdown on each enable and keeps its handle so that disabling can stop it.
 */
#include "level/TimedObject.h"

#include "engine/GameObject.h"
#include "game/HelperScript.h"

using GameDevelopmentKit::Scripts::HelperScript;

void TimedObject::OnEnable() { lifetimeRoutine_ = StartCoroutine(DeactivateAfterLifetime()); }

void TimedObject::OnDisable() { StopCoroutine(lifetimeRoutine_); }

engine::Routine TimedObject::DeactivateAfterLifetime() {
    co_await HelperScript::WaitForSeconds(lifetime);
    // Leads to OnDisable while this routine is still running.
    gameObject().SetActive(false);
}
