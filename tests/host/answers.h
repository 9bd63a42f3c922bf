#pragma once
// Whether an object answers an interface, giving the reference back at once.

#include "pluginterfaces/base/funknown.h"

template <typename Object>
bool answers (Object* object, const Steinberg::TUID iid)
{
    void* answer = nullptr;
    if (!object || object->queryInterface (iid, &answer) != Steinberg::kResultOk)
        return false;
    static_cast<Steinberg::FUnknown*> (answer)->release ();
    return true;
}
