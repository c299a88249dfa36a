/*
 * Hands out the installed play actions, logging an error when there are none.
 */
#include "ui/screens/PlayActions.h"

#include "engine/Log.h"

PlayActions* PlayActions::Current() {
    if (!s_current) engine::Log::Error("No play to act on: the game scene has not installed its popup actions");
    return s_current;
}
