#pragma once
// Reference counting for the objects that the host owns by value (host context, run loop,
// component handler, frame): the count only tracks the references a plug-in holds, so that a
// test can see a reference that was never given back; nothing is deleted through it.

#include "pluginterfaces/base/funknown.h"

#include <atomic>

namespace vmeqhost {

class HostOwnedCount
{
public:
    /// [any thread] Returns the count after the call, at least 1 (the host's own reference).
    Steinberg::uint32 add () { return static_cast<Steinberg::uint32> (++held + 1); }
    /// [any thread]
    Steinberg::uint32 drop () { return static_cast<Steinberg::uint32> (--held + 1); }
    /// References a plug-in took and did not give back. [any thread]
    int outstanding () const { return held.load (); }

private:
    std::atomic<int> held {0};
};

/// Answers obj with the interface when iid names it (adding a reference), for queryInterface.
template <typename Interface, typename Object>
bool answerInterface (const Steinberg::TUID iid, const Steinberg::TUID wanted, Object* self, void** obj)
{
    if (!Steinberg::FUnknownPrivate::iidEqual (iid, wanted))
        return false;
    self->addRef ();
    *obj = static_cast<Interface*> (self);
    return true;
}

} // namespace vmeqhost

/// addRef/release of an object that the host owns, counting into the member `references`.
#define VMEQHOST_HOST_OWNED_REFCOUNT                                                  \
    Steinberg::uint32 PLUGIN_API addRef () override { return references.add (); }    \
    Steinberg::uint32 PLUGIN_API release () override { return references.drop (); }
