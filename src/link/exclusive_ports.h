#pragma once
// The device files this process has put in exclusive mode (TIOCEXCL). The mode belongs to the
// terminal, not to our descriptor: a process that dies holding it leaves the port refused to
// everybody until the device goes away. A stop by signal hands every one back before the process
// ends.
//
// Thread rule: any thread; one mutex guards the set, so a stop never meets a half-made claim.

namespace orv {

// Puts the device in exclusive mode and remembers it; once the stop has begun, the mode is not
// set (the process ends at once anyway).
void claimExclusive(int fd);
// Clears exclusive mode and forgets the device; call it before closing the descriptor.
void dropExclusive(int fd);
// Clears exclusive mode on every device still claimed; no claim takes effect afterwards. For the
// way out after a stop signal.
void dropAllExclusiveForExit();

}  // namespace orv
