/*
 * Implements the IParameterChanges and IParamValueQueue objects the host hands to process, sized
 * once at construction. ParameterChanges owns a fixed pool of queues, and only the first `used` of
 * them are visible. addParameterData reuses the queue already bound to a parameter, or binds the
 * next free one through reset. Each queue keeps its points sorted by sample offset, within a fixed
 * capacity. add and lastValue are shortcuts for the host, built on these calls.
 */
#include "host/parameterchanges.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace vmeqhost {

// A capacity below 1 is raised to 1, and reserving it up front means addPoint never has to
// reallocate.
ParamValueQueue::ParamValueQueue (int32 maxPoints) : capacity (static_cast<size_t> (std::max (1, maxPoints)))
{
    points.reserve (capacity);
}

void ParamValueQueue::reset (ParamID parameter)
{
    // Rebinds a pooled queue to another parameter and drops its old points; the reserved storage
    // stays.
    id = parameter;
    points.clear ();
}

tresult PLUGIN_API ParamValueQueue::getPoint (int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= getPointCount ())
        return kResultFalse;
    sampleOffset = points[static_cast<size_t> (index)].first;
    value = points[static_cast<size_t> (index)].second;
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint (int32 sampleOffset, ParamValue value, int32& index)
{
    // Points stay in rising offset order through a binary search; e.g. adding 32 to the offsets 0
    // and 64 gives index 1.
    if (sampleOffset < 0)
        return kResultFalse;
    auto at = std::lower_bound (points.begin (), points.end (), sampleOffset,
                                [] (const auto& point, int32 offset) { return point.first < offset; });
    // A point at an offset already present replaces its value, and this succeeds even when the
    // queue is full.
    if (at != points.end () && at->first == sampleOffset)
    {
        at->second = value;
        index = static_cast<int32> (at - points.begin ());
        return kResultOk;
    }
    // A new offset is refused with kResultFalse once capacity is reached, and index is left as the
    // caller set it.
    if (points.size () >= capacity)
        return kResultFalse;
    index = static_cast<int32> (at - points.begin ());
    points.insert (at, {sampleOffset, value});
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::queryInterface (const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (answerInterface<IParamValueQueue> (iid, IParamValueQueue_iid, this, obj) ||
        answerInterface<IParamValueQueue> (iid, FUnknown_iid, this, obj))
        return kResultOk;
    return kNoInterface;
}

ParameterChanges::ParameterChanges (int32 maxQueues, int32 maxPoints)
{
    queues.reserve (static_cast<size_t> (std::max (1, maxQueues)));
    // All queues are created here; zero or negative sizes still give one queue that holds one
    // point.
    for (int32 i = 0; i < std::max (1, maxQueues); ++i)
        queues.push_back (std::make_unique<ParamValueQueue> (maxPoints));
}

ParamValueQueue* ParameterChanges::queueFor (ParamID id)
{
    // Only queues bound in this block are searched, because unbound pool entries may still hold
    // old ids.
    for (int32 i = 0; i < used; ++i)
        if (queues[static_cast<size_t> (i)]->getParameterId () == id)
            return queues[static_cast<size_t> (i)].get ();
    return nullptr;
}

bool ParameterChanges::add (ParamID id, int32 sampleOffset, ParamValue value)
{
    int32 index = 0;
    // Finds or binds the queue first; add fails when the pool is used up or the queue is full.
    auto* queue = addParameterData (id, index);
    int32 pointIndex = 0;
    return queue && queue->addPoint (sampleOffset, value, pointIndex) == kResultOk;
}

bool ParameterChanges::lastValue (ParamID id, ParamValue& value)
{
    auto* queue = queueFor (id);
    int32 offset = 0;
    // The newest value is the point with the largest offset. The result is false when no queue is
    // bound to the id or when getPoint refuses the index.
    return queue && queue->getPoint (queue->getPointCount () - 1, offset, value) == kResultOk;
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    if (index < 0 || index >= used)
        return nullptr;
    return queues[static_cast<size_t> (index)].get ();
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const ParamID& id, int32& index)
{
    for (int32 i = 0; i < used; ++i)
    {
        if (queues[static_cast<size_t> (i)]->getParameterId () == id)
        {
            index = i;
            return queues[static_cast<size_t> (i)].get ();
        }
    }
    // When every pooled queue is bound, a new parameter gets null and nothing changes.
    if (used >= static_cast<int32> (queues.size ()))
        return nullptr;
    index = used;
    queues[static_cast<size_t> (used)]->reset (id);
    return queues[static_cast<size_t> (used++)].get ();
}

tresult PLUGIN_API ParameterChanges::queryInterface (const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (answerInterface<IParameterChanges> (iid, IParameterChanges_iid, this, obj) ||
        answerInterface<IParameterChanges> (iid, FUnknown_iid, this, obj))
        return kResultOk;
    return kNoInterface;
}

} // namespace vmeqhost
