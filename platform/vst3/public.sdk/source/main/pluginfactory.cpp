/*
 * Holds the plug-in classes as ClassEntry records and serves them through IPluginFactory,
 * IPluginFactory2 and IPluginFactory3. Classes registered as PClassInfo are widened to
 * PClassInfo2, and every 8-bit entry also gets a wide copy in info16, so lookups by index or class
 * id always read info16 while the 8-bit queries refuse entries marked isUnicode. createInstance
 * finds the entry by class id, builds the object through its createFunc and hands the caller the
 * queried interface. setHostContext passes a host context's IRunLoop to ModuleRunLoop, and
 * ownsHostRunLoop records whether this factory put it there so that only it withdraws it.
 */
#include "public.sdk/source/main/pluginfactory.h"

#include "base/source/modulerunloop.h"
#include "pluginterfaces/gui/iplugview.h"

#include <cstring>

namespace Steinberg {

CPluginFactory* gPluginFactory = nullptr;

CPluginFactory::CPluginFactory (const PFactoryInfo& info) : factoryInfo (info) {}

CPluginFactory::~CPluginFactory ()
{
    // Cleared only when the global points at this factory.
    if (gPluginFactory == this)
        gPluginFactory = nullptr;
    // Withdraws the host run loop only if this factory supplied it; the timers then move to an
    // open editor's loop or go dormant.
    if (ownsHostRunLoop)
        Linux::ModuleRunLoop::instance ().setHostRunLoop (nullptr);
}

bool CPluginFactory::registerClass (const PClassInfo* info, CreateFunction createFunc, void* context)
{
    if (!info || !createFunc)
        return false;
    // The fields PClassInfo lacks keep the values PClassInfo2 is constructed with.
    PClassInfo2 info2;
    std::memcpy (info2.cid, info->cid, sizeof (TUID));
    info2.cardinality = info->cardinality;
    std::memcpy (info2.category, info->category, sizeof (info2.category));
    std::memcpy (info2.name, info->name, sizeof (info2.name));
    return registerClass (&info2, createFunc, context);
}

bool CPluginFactory::registerClass (const PClassInfo2* info, CreateFunction createFunc, void* context)
{
    if (!info || !createFunc)
        return false;
    ClassEntry entry {*info, PClassInfoW (), createFunc, context, false};
    entry.info16.fromAscii (*info);
    // No check for duplicates: with two entries of one class id, createInstance uses the first.
    classes.push_back (entry);
    return true;
}

bool CPluginFactory::registerClass (const PClassInfoW* info, CreateFunction createFunc, void* context)
{
    if (!info || !createFunc)
        return false;
    classes.push_back (ClassEntry {PClassInfo2 (), *info, createFunc, context, true});
    return true;
}

bool CPluginFactory::isClassRegistered (const FUID& cid) const
{
    for (const auto& entry : classes)
        if (FUID::fromTUID (entry.info16.cid) == cid)
            return true;
    return false;
}

void CPluginFactory::removeAllClasses () { classes.clear (); }

const CPluginFactory::ClassEntry* CPluginFactory::entryAt (int32 index) const
{
    // Out-of-range indexes give nullptr, which the getClassInfo calls report as kInvalidArgument.
    if (index < 0 || index >= static_cast<int32> (classes.size ()))
        return nullptr;
    return &classes[static_cast<size_t> (index)];
}

tresult PLUGIN_API CPluginFactory::queryInterface (const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    // FUnknown is answered with the IPluginFactory view; any unknown id clears obj and gives
    // kNoInterface.
    QUERY_INTERFACE (iid, obj, IPluginFactory::iid, IPluginFactory)
    QUERY_INTERFACE (iid, obj, IPluginFactory2::iid, IPluginFactory2)
    QUERY_INTERFACE (iid, obj, IPluginFactory3::iid, IPluginFactory3)
    QUERY_INTERFACE (iid, obj, FUnknown::iid, IPluginFactory)
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef () { return static_cast<uint32> (++refCount); }

uint32 PLUGIN_API CPluginFactory::release ()
{
    // Reaching zero destroys the factory, whose destructor may clear the module's host run loop.
    const int32 left = --refCount;
    if (left == 0)
    {
        delete this;
        return 0;
    }
    return static_cast<uint32> (left);
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo (PFactoryInfo* info)
{
    // A null info is skipped yet still reports kResultOk.
    if (info)
        *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses () { return static_cast<int32> (classes.size ()); }

tresult PLUGIN_API CPluginFactory::getClassInfo (int32 index, PClassInfo* info)
{
    const ClassEntry* entry = entryAt (index);
    if (!entry || !info)
        return kInvalidArgument;
    // A wide-only entry has no 8-bit form, so the output is reset and kResultFalse returned.
    if (entry->isUnicode)
    {
        *info = PClassInfo ();
        return kResultFalse;
    }
    std::memcpy (info->cid, entry->info8.cid, sizeof (TUID));
    info->cardinality = entry->info8.cardinality;
    std::memcpy (info->category, entry->info8.category, sizeof (info->category));
    std::memcpy (info->name, entry->info8.name, sizeof (info->name));
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2 (int32 index, PClassInfo2* info)
{
    const ClassEntry* entry = entryAt (index);
    if (!entry || !info)
        return kInvalidArgument;
    if (entry->isUnicode)
    {
        *info = PClassInfo2 ();
        return kResultFalse;
    }
    *info = entry->info8;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode (int32 index, PClassInfoW* info)
{
    const ClassEntry* entry = entryAt (index);
    if (!entry || !info)
        return kInvalidArgument;
    *info = entry->info16;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance (FIDString cid, FIDString iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid)
        return kInvalidArgument;
    for (const auto& entry : classes)
    {
        // Compared against info16 because every entry has a wide copy of its class id.
        if (std::memcmp (entry.info16.cid, cid, sizeof (TUID)) != 0)
            continue;
        FUnknown* instance = entry.createFunc (entry.context);
        if (!instance)
            return kNoInterface;
        const tresult result = instance->queryInterface (iid, obj);
        // On success the query added the caller's reference and this release drops the creation
        // one; on failure it drops the only one.
        instance->release (); // the object started with one reference: the caller's now
        if (result != kResultOk || !*obj)
        {
            *obj = nullptr;
            return kNoInterface;
        }
        return kResultOk;
    }
    return kNoInterface;
}

tresult PLUGIN_API CPluginFactory::setHostContext (FUnknown* context)
{
    hostContext = context;
    FUnknownPtr<Linux::IRunLoop> runLoop (context);
    // A context without IRunLoop clears the module's host run loop only when this factory had set
    // it, so a loop set elsewhere stays.
    if (runLoop || ownsHostRunLoop)
        Linux::ModuleRunLoop::instance ().setHostRunLoop (runLoop);
    // Records whether the query found an IRunLoop, which is what the destructor and the next call
    // check.
    ownsHostRunLoop = runLoop;
    return kResultTrue;
}

} // namespace Steinberg
