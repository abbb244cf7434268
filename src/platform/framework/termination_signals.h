#pragma once
// SIGTERM and SIGINT end the program the way File > Exit's last step does:
// the message loop ends and the normal shut-down runs (the private temporary
// folder goes with it), instead of the process dying where it stands.

namespace plat {

// Installs the handlers once; needs the Qt application object. The handler
// only writes the signal's number to a pipe (async-signal-safe); the message
// loop reads it and quits. A second signal of the same kind, while the
// shut-down is under way, ends the process at once.
void QuitOnTerminationSignals();

}  // namespace plat
