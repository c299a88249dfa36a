#include "gameplay/GamePlayData.h"

GamePlayData::GamePlayData()
    : busParkingsUnlock(&ownUnlock_), busParkingsLock(&ownLock_), containerPassengerId(&ownColors_) {}
