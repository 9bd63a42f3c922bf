#include "editorsession.h"

namespace vmeqeditor {

using namespace Steinberg;

EditorSession::EditorSession (vmeqhost::PluginInstance& instance)
: instance (instance), signal (instance.config ().sampleRate),
  buffers (instance.config ().channels, instance.config ().maxSamplesPerBlock)
{
    // As a host does: the edit reaches the processor with its next block (the last value of a
    // parameter between two blocks wins). begin and end of an edit gesture concern only the host.
    instance.handler ().setListener ([this] (const vmeqhost::EditCall& call) {
        if (call.kind == vmeqhost::EditCall::performEdit)
            this->instance.queueChange (call.id, call.value);
    });
}

EditorSession::~EditorSession () { instance.handler ().setListener (nullptr); }

tresult EditorSession::playBlock ()
{
    const int32 samples = instance.config ().maxSamplesPerBlock;
    const int32 channels = instance.config ().channels;
    for (int32 i = 0; i < samples; ++i)
    {
        const float s = signal.next ();
        for (int32 c = 0; c < channels; ++c)
            buffers.input (c)[i] = s;
    }
    return instance.process (buffers, samples);
}

int EditorSession::blockMilliseconds () const
{
    return static_cast<int> (1000. * instance.config ().maxSamplesPerBlock / instance.config ().sampleRate);
}

} // namespace vmeqeditor
