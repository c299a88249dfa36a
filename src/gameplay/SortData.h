#pragma once
// Per colour: passengers still to take out of the line, and still to put at
// its head, while the sort booster rebuilds the line.

struct SortData {
    int totalRemove = 0;
    int totalInsert = 0;
};
