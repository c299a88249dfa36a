/*
 * Empties a vehicle's hooks and belt index for reuse, and fires its leaving hook.
 */
#include "level/LevelVehicle.h"

void LevelVehicle::Refresh() {
    indexInConveyorBelt = -1;
    OnStartMoveOut.Clear();
    OnStartMove.Clear();
    OnMoveBackFinish.Clear();
    OnMoveParkingFinish.Clear();
}

void LevelVehicle::OnMoveOut() { OnStartMoveOut.InvokeOnce(); }
