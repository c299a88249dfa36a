#include "gameplay/GamePlayData.h"

GamePlayData::GamePlayData()
    : busParkingsUnlock(&ownUnlock_), busParkingsLock(&ownLock_), containerPassengerId(&ownColors_) {
    // The line holds at most its 25 places; taken here, with the record, so
    // filling the line during play never grows it.
    queuePassenger.reserve(kQueueCapacity);
}
