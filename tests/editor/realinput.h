#pragma once
// A user's pointer and keyboard: input made by the X server's XTest extension (through xdotool),
// which the server routes as it routes a real device's, to the window under the pointer or to the
// window with the keyboard focus. It moves the one pointer of the display, so the tests that use
// it run alone (RUN_SERIAL).

#include <functional>
#include <string>

typedef struct _XDisplay Display;

namespace editortest {

class RealInput
{
public:
    /// display: the test's own connection (for coordinates only).
    explicit RealInput (Display* display) : display (display) {}

    /// True when xdotool can be run.
    static bool available ();

    /// Moves the pointer to (x, y) in window's pixels.
    bool moveTo (unsigned long window, int x, int y) const;
    /// Clicks button count times, 40 ms apart (2: a double-click).
    bool click (unsigned button = 1, int count = 1) const;
    /// Types text as key strokes.
    bool type (const std::string& text) const;
    /// Presses and releases keys given by name, e.g. "Return", "shift+Home", "BackSpace".
    bool key (const std::string& keys) const;

private:
    bool run (const std::string& arguments) const;

    Display* display;
};

/// Calls pump (about 5 ms each) until done() holds or timeoutMs passed; whether it held.
bool waitUntil (const std::function<bool ()>& done, const std::function<void ()>& pump, int timeoutMs = 3000);

} // namespace editortest
