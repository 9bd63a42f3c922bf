/*
 * Collects functions that static ModuleInitializer and ModuleTerminator objects register and runs
 * them when InitModule or DeinitModule is called. Each list is sorted by priority just before it
 * runs.
 */
#include "public.sdk/source/main/moduleinit.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Steinberg {

namespace {

struct PrioritizedFunction
{
    ModuleInitFunction function;
    ModuleInitPriority priority;
};

using FunctionList = std::vector<PrioritizedFunction>;

// Function-local statics: initialisers in other translation units register during static
// initialisation, in an order the language leaves open.
FunctionList& initializers ()
{
    static FunctionList list;
    return list;
}

FunctionList& terminators ()
{
    static FunctionList list;
    return list;
}

void runAll (FunctionList& list)
{
    // The stable sort keeps registration order among equal priorities: registered as 5, default,
    // 5, the two 5s run first in that order, then the default. Terminators run in the same
    // ascending order, not reversed.
    std::stable_sort (list.begin (), list.end (),
                      [] (const PrioritizedFunction& a, const PrioritizedFunction& b) {
                          return a.priority < b.priority;
                      });
    for (auto& entry : list)
        if (entry.function)
            entry.function ();
}

} // namespace

ModuleInitializer::ModuleInitializer (ModuleInitFunction&& func, ModuleInitPriority priority)
{
    initializers ().push_back ({std::move (func), priority});
}

ModuleTerminator::ModuleTerminator (ModuleInitFunction&& func, ModuleInitPriority priority)
{
    terminators ().push_back ({std::move (func), priority});
}

} // namespace Steinberg

extern void* moduleHandle;

// nullptr outside the span between the first ModuleEntry and the last ModuleExit.
Steinberg::PlatformModuleHandle Steinberg::getPlatformModuleHandle () { return moduleHandle; }

bool InitModule ()
{
    Steinberg::runAll (Steinberg::initializers ());
    return true;
}

bool DeinitModule ()
{
    Steinberg::runAll (Steinberg::terminators ());
    return true;
}
