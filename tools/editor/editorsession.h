#pragma once
// What velmora-editor runs between the plug-in and its window, as a host does: every edit the
// editor makes (performEdit on the component handler) becomes a parameter change of the
// processor's next block, so that the sound and the curve follow the window; and the test
// signal runs through the processor one block at a time.
//
// Single-threaded: the tool runs its blocks on the UI thread, so an edit and the block that takes
// it never race.

#include "musicsignal.h"

#include "host/audiobuffers.h"
#include "host/plugininstance.h"

namespace vmeqeditor {

class EditorSession
{
public:
    /// [UI thread] Forwards the instance's edits from now on. The caller has started the
    /// instance (start) and keeps it alive longer than the session.
    explicit EditorSession (vmeqhost::PluginInstance& instance);
    /// [UI thread] Stops forwarding.
    ~EditorSession ();
    EditorSession (const EditorSession&) = delete;
    EditorSession& operator= (const EditorSession&) = delete;

    /// [UI thread] One block of the test signal through process, with the edits made since the
    /// block before; process's result.
    Steinberg::tresult playBlock ();
    /// The length of one block in milliseconds (truncated).
    int blockMilliseconds () const;

private:
    vmeqhost::PluginInstance& instance;
    MusicSignal signal;
    vmeqhost::AudioBuffers<float> buffers;
};

} // namespace vmeqeditor
