#pragma once
// A host's editor window: a top-level X11 window that embeds the plug-in's view as a Linux VST3
// host does (createView("editor"), setFrame with a frame that offers the run loop, getSize,
// attached with the window id as "X11EmbedWindowID"; on close removed, setFrame(nullptr),
// release), resizes itself when the view asks, and pumps the run loop. Used by velmora-editor
// and the editor tests, which also send it synthetic X input and take screenshots from it.
//
// Single-threaded: everything on the calling (UI) thread.

#include "host/plugininstance.h"

#include "pluginterfaces/gui/iplugview.h"

#include <memory>
#include <string>

typedef struct _XDisplay Display;

namespace vmeqeditor {

class EditorWindow
{
public:
    /// [UI thread] Opens the instance's editor in a new top-level window. Null and error when the
    /// display, the view or any step of the embedding fails (nothing is left open then).
    static std::unique_ptr<EditorWindow> open (vmeqhost::PluginInstance& instance, std::string& error);
    /// [UI thread] Closes as a host does: removed, setFrame(nullptr), the view released.
    ~EditorWindow ();
    EditorWindow (const EditorWindow&) = delete;
    EditorWindow& operator= (const EditorWindow&) = delete;

    Steinberg::IPlugView* view () const { return plugView; }
    Display* display () const { return hostDisplay; }
    unsigned long window () const { return topWindow; }
    /// The plug-in's child window inside ours, or 0.
    unsigned long pluginWindow () const;
    /// The window's current size (follows the view's resize requests).
    int width () const { return currentWidth; }
    int height () const { return currentHeight; }

    /// [UI thread] Pumps the run loop (and so the plug-in's X connection and timers) for ms
    /// milliseconds, and the exchange queue; our own X events are drained.
    void pump (int ms);

    /// True once the window manager asked to close the window (WM_DELETE_WINDOW).
    bool closeRequested () const { return closing; }

    /// [UI thread] Synthetic input to the plug-in's window at (x, y) in its pixels; time in ms
    /// (the X server time field, used for double-clicks), state the X modifier/button mask.
    bool sendButton (int x, int y, unsigned int button, bool press, unsigned int state, unsigned long time);
    bool sendMotion (int x, int y, unsigned int state, unsigned long time);
    bool sendKey (unsigned long keysym, bool press, unsigned int state = 0);

    /// [UI thread] The window's pixels (with the embedded view) as a PNG file.
    bool screenshot (const std::string& path, std::string& error);

private:
    EditorWindow (vmeqhost::PluginInstance& instance) : instance (instance) {}
    bool sendEvent (void* event, long mask);

    vmeqhost::PluginInstance& instance;
    Display* hostDisplay = nullptr;
    unsigned long topWindow = 0;
    Steinberg::IPlugView* plugView = nullptr;
    bool attached = false;
    int currentWidth = 0;
    int currentHeight = 0;
    unsigned long deleteAtom = 0;
    bool closing = false;
};

} // namespace vmeqeditor
