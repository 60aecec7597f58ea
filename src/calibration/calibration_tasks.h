#pragma once
// The four calibration tasks: full or empty point from the current counter, or set to the value
// typed in the calibration tab.
//
// Thread rule: run on the link thread between two status reads; the forced tasks read their entry
// through link.ui when they run, not when they were queued.

#include "link/link.h"

namespace orv {

void FullCurrent(Link& link);
void EmptyCurrent(Link& link);
// valueF / valueE must hold a non-negative whole number that fits 32 bits, else the connection
// ends (Nondata) before anything is sent.
void Fullforced(Link& link);
void Emptyforced(Link& link);

}  // namespace orv
