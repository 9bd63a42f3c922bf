#pragma once
// Parameter changes of one block as the host hands them to process: one queue per parameter,
// several points per queue, kept in sample-offset order. Storage is reserved at construction, so
// that neither the host's filling nor the plug-in's reading or adding allocates on the audio thread.

#include "host/hostowned.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <memory>
#include <utility>
#include <vector>

namespace vmeqhost {

class ParamValueQueue : public Steinberg::Vst::IParamValueQueue
{
public:
    explicit ParamValueQueue (Steinberg::int32 maxPoints);

    /// [main thread] Starts the queue anew for a parameter.
    void reset (Steinberg::Vst::ParamID id);

    //--- IParamValueQueue [audio thread]
    Steinberg::Vst::ParamID PLUGIN_API getParameterId () override { return id; }
    Steinberg::int32 PLUGIN_API getPointCount () override { return static_cast<Steinberg::int32> (points.size ()); }
    /// kResultFalse for an index outside 0..count-1.
    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                            Steinberg::Vst::ParamValue& value) override;
    /// Inserts in offset order; a point at an offset already present replaces its value. kResultFalse
    /// when the queue is full or the offset negative.
    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                            Steinberg::int32& index) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    VMEQHOST_HOST_OWNED_REFCOUNT

private:
    Steinberg::Vst::ParamID id = 0;
    std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> points;
    size_t capacity;
    HostOwnedCount references;
};

class ParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
    /// Room for maxQueues parameters of maxPoints points each.
    explicit ParameterChanges (Steinberg::int32 maxQueues = 64, Steinberg::int32 maxPoints = 64);
    ParameterChanges (const ParameterChanges&) = delete;
    ParameterChanges& operator= (const ParameterChanges&) = delete;

    /// [main thread] Adds a point to the parameter's queue (creating it); false when full.
    bool add (Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value);
    /// [main thread] Empties all queues for the next block.
    void clear () { used = 0; }
    /// The queue of a parameter, or null. [any thread]
    ParamValueQueue* queueFor (Steinberg::Vst::ParamID id);
    /// The last point's value of the parameter's queue (what a block-rate plug-in takes). [any thread]
    bool lastValue (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue& value);

    //--- IParameterChanges [audio thread]
    Steinberg::int32 PLUGIN_API getParameterCount () override { return used; }
    /// null for an index outside 0..count-1.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    /// The parameter's existing queue or a new one; null when every queue is taken.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                    Steinberg::int32& index) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    VMEQHOST_HOST_OWNED_REFCOUNT

private:
    std::vector<std::unique_ptr<ParamValueQueue>> queues;
    Steinberg::int32 used = 0;
    HostOwnedCount references;
};

} // namespace vmeqhost
