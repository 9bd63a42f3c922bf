#pragma once
// The GUI layer's timers on the host's run loop: a platform timer factory whose timers are
// Steinberg::Timer objects, so they tick on the module's run loop (Linux::ModuleRunLoop: the
// factory's host run loop, else an open editor's) and follow it when it changes.

namespace VSTGUI {

/// [UI thread] Installs the run-loop timer factory unless a factory is installed already (a test
/// may have put its own in place). Safe to call at every editor construction.
void installRunLoopTimerFactory ();

} // namespace VSTGUI
