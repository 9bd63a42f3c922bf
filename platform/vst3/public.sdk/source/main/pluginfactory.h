#pragma once
// The module's class factory: keeps the registered classes, answers IPluginFactory,
// IPluginFactory2 and IPluginFactory3 and creates instances by class id.

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <atomic>
#include <vector>

namespace Steinberg {

class CPluginFactory : public IPluginFactory3
{
public:
    using CreateFunction = FUnknown* (*)(void* context);

    /// The factory starts with one reference, owned by the creator.
    explicit CPluginFactory (const PFactoryInfo& info);
    /// Clears gPluginFactory when it points to this factory.
    virtual ~CPluginFactory ();

    CPluginFactory (const CPluginFactory&) = delete;
    CPluginFactory& operator= (const CPluginFactory&) = delete;

    /// [main thread] Register a class; createFunc must return an object with one reference.
    /// False for a null info or createFunc. Version 1 info is registered as version 2 with the
    /// extra fields empty.
    bool registerClass (const PClassInfo* info, CreateFunction createFunc, void* context = nullptr);
    bool registerClass (const PClassInfo2* info, CreateFunction createFunc, void* context = nullptr);
    /// A class registered with Unicode info only answers getClassInfoUnicode.
    bool registerClass (const PClassInfoW* info, CreateFunction createFunc, void* context = nullptr);

    /// [main thread]
    bool isClassRegistered (const FUID& cid) const;
    /// [main thread]
    void removeAllClasses ();

    //--- FUnknown
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) SMTG_OVERRIDE;
    uint32 PLUGIN_API addRef () SMTG_OVERRIDE;
    uint32 PLUGIN_API release () SMTG_OVERRIDE;

    //--- IPluginFactory
    tresult PLUGIN_API getFactoryInfo (PFactoryInfo* info) SMTG_OVERRIDE;
    int32 PLUGIN_API countClasses () SMTG_OVERRIDE;
    /// kInvalidArgument for a bad index or null info; kResultFalse (info zeroed) for a class
    /// registered with Unicode info only.
    tresult PLUGIN_API getClassInfo (int32 index, PClassInfo* info) SMTG_OVERRIDE;
    /// First class with that id; kNoInterface (and *obj null) when there is none, its creation
    /// fails or it lacks the interface. The creation reference is released either way.
    tresult PLUGIN_API createInstance (FIDString cid, FIDString iid, void** obj) SMTG_OVERRIDE;

    //--- IPluginFactory2
    tresult PLUGIN_API getClassInfo2 (int32 index, PClassInfo2* info) SMTG_OVERRIDE;

    //--- IPluginFactory3
    tresult PLUGIN_API getClassInfoUnicode (int32 index, PClassInfoW* info) SMTG_OVERRIDE;
    /// [main thread] Keeps the context; when it answers Linux::IRunLoop, that run loop becomes
    /// the module's preferred one (Linux::ModuleRunLoop), else the factory's earlier one is
    /// dropped. kResultTrue.
    tresult PLUGIN_API setHostContext (FUnknown* context) SMTG_OVERRIDE;

private:
    struct ClassEntry
    {
        PClassInfo2 info8;
        PClassInfoW info16;
        CreateFunction createFunc;
        void* context;
        bool isUnicode;
    };
    const ClassEntry* entryAt (int32 index) const;

    std::atomic<int32> refCount {1};
    PFactoryInfo factoryInfo;
    std::vector<ClassEntry> classes;
    IPtr<FUnknown> hostContext;
    bool ownsHostRunLoop = false;
};

/// The module's factory while one exists (GetPluginFactory creates it), else nullptr.
extern CPluginFactory* gPluginFactory;

} // namespace Steinberg
