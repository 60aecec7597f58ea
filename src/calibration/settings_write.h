#pragma once
// The settings write: the task "Install".
//
// Thread rule: runs on the link thread, between two status reads; reads the form through link.ui
// each time it comes to a value, so edits made while it runs are taken as they stand then.

#include "link/link.h"

namespace orv {

// Reads, checks and writes the settings form in the way of the connected family. Entries that
// fail their checks fall back to what the sensor holds; only an invalid ADDRESSED network address
// is reported (banner 4). A port error, a set-parameters answer under 5 bytes or a page-2 image
// too short for the fields taken from it ends the connection (Nondata).
void F2(Link& link);

}  // namespace orv
