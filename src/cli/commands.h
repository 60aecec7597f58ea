#pragma once
// The commands of orvanta-cli. Each prints its results through the printer and returns how it
// ended; the caller prints the failure line and turns it into the exit status.

#include "cli/command_line.h"
#include "cli/outcome.h"
#include "cli/output.h"

namespace orv::cli {

Outcome runPorts(const Invocation& in, Printer& out);
Outcome runFind(const Invocation& in, Printer& out);
Outcome runStatus(const Invocation& in, Printer& out);
Outcome runSettings(const Invocation& in, Printer& out);
Outcome runSet(const Invocation& in, Printer& out);
Outcome runCalibrate(const Invocation& in, Printer& out);
Outcome runFlash(const Invocation& in, Printer& out);
Outcome runRemoteRequest(const Invocation& in, Printer& out);
Outcome runRemoteDecode(const Invocation& in, Printer& out);
Outcome runScan(const Invocation& in, Printer& out);

}  // namespace orv::cli
