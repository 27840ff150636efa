#pragma once

namespace engine {
class App;
}

namespace app {

// How every front end tells the game that the platform stopped or started running it: the
// desktop window minimised, hidden or sent to the background, the browser tab hidden, the page
// frozen or put in the back/forward cache, the screen locked; and the driver's pause step.
//
// The game measures time away from the play time it stores when it loses focus, and pays it when
// the focus returns (GameManager). A platform that paused the game without taking its focus
// (a minimised window that kept it, a tab hidden while its window was focused) would leave no
// stored moment to measure from, and a resume without the focus would never pay: so a
// suspension always delivers the focus loss before the pause, and a resume the end of the pause
// before the focus return. Each notification reaches the game only when it changes something,
// so a platform that reports one suspension several ways (hidden, then frozen; restored, then
// shown, then focused) has it counted once.
//
// While the game is suspended a focus gain is not delivered: a window the system focuses before
// it reports the restore, or a page focused while still hidden, is not yet running, and its
// resume delivers the focus. Stateless: the app's own focus and pause flags say where it is.

// The platform stopped running the game: focus lost (when held), then pause (when not paused).
void SuspendGame(engine::App& app);
// The platform runs and shows the game again: pause ended (when paused), then focus regained
// (when not held).
void ResumeGame(engine::App& app);
// The window's or page's own focus, while the platform runs the game. A gain while suspended
// waits for the resume; a loss while suspended has been delivered already.
void DeliverFocus(engine::App& app, bool focused);

}  // namespace app
