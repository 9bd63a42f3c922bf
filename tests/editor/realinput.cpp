/*
 * Drives the pointer and keyboard by running xdotool through the shell, and each call returns
 * whether the command exited with status 0. Window coordinates are first turned into root-window
 * coordinates over the test's own X connection. waitUntil polls a condition against a steady-clock
 * deadline.
 */
#include "realinput.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>

namespace editortest {

namespace {
/// text in single quotes for the shell.
std::string quoted (const std::string& text)
{
    std::string q = "'";
    for (char c : text)
        q += c == '\'' ? std::string ("'\\''") : std::string (1, c);
    return q + "'";
}
} // namespace

bool RealInput::available () { return std::system ("xdotool version > /dev/null 2>&1") == 0; }

bool RealInput::run (const std::string& arguments) const
{
    // Sends what is queued on this connection to the server before xdotool's input arrives over
    // its own connection.
    XSync (display, False);
    return std::system (("xdotool " + arguments + " > /dev/null 2>&1").c_str ()) == 0;
}

bool RealInput::moveTo (unsigned long window, int x, int y) const
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    if (!XTranslateCoordinates (display, window, DefaultRootWindow (display), x, y, &rootX, &rootY, &child))
        return false;
    return run ("mousemove " + std::to_string (rootX) + " " + std::to_string (rootY));
}

bool RealInput::click (unsigned button, int count) const
{
    return run ("click --repeat " + std::to_string (count) + " --delay 40 " + std::to_string (button));
}

bool RealInput::type (const std::string& text) const { return run ("type --delay 20 -- " + quoted (text)); }

bool RealInput::key (const std::string& keys) const { return run ("key --delay 20 " + keys); }

bool waitUntil (const std::function<bool ()>& done, const std::function<void ()>& pump, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now () + std::chrono::milliseconds (timeoutMs);
    while (!done ())
    {
        // done is checked first, so a condition that already holds returns true even when
        // timeoutMs is 0.
        if (std::chrono::steady_clock::now () > deadline)
            return false;
        pump ();
    }
    return true;
}

} // namespace editortest
