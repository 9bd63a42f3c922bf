/*
 * Tests Module, which loads a VST 3 bundle or shared object, calls ModuleEntry and
 * GetPluginFactory, lists the factory's classes and creates instances. When a Module is destroyed
 * it releases the factory and then calls ModuleExit. The fixture modules named by the VMEQTEST_
 * macros log their calls, and FixtureLog opens them a second time so the log can still be read
 * after Module unloads them. Every load failure must give nullptr and an error containing the
 * expected text, and ModuleEntry and ModuleExit must stay balanced. Class listing, instance
 * creation and result names are checked as well.
 */
#include "host/module.h"

#include "fixturelog.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vmeqhost;
namespace fs = std::filesystem;

namespace {

/// A bundle folder named name.vst3 whose module is a link to target (or no module at all).
std::string makeBundle (const std::string& name, const char* target)
{
    // The bundle is removed first, so that a leftover from an earlier run cannot change the
    // outcome.
    fs::path bundle = fs::path (VMEQTEST_SCRATCH_DIR) / (name + ".vst3");
    fs::remove_all (bundle);
    // modulePathOf gives the module's place inside the bundle. Its folder is created even when
    // there is no target, so the bundle has the layout but no module.
    fs::path folder = fs::path (Module::modulePathOf (bundle.string ())).parent_path ();
    fs::create_directories (folder);
    if (target)
        fs::create_symlink (target, folder / (name + ".so"));
    return bundle.string ();
}

std::string garbageModule ()
{
    fs::create_directories (VMEQTEST_SCRATCH_DIR);
    std::string path = std::string (VMEQTEST_SCRATCH_DIR) + "/garbage.so";
    // A file of plain text, which the loader cannot load as a shared object.
    std::ofstream (path) << "not an ELF file";
    return path;
}

struct LoadFailure
{
    const char* what;
    std::string path;
    std::string messagePart;
};

} // namespace

TEST (ModuleLoader, EveryFailureIsAMessage)
{
    // Each case gives the text its error must contain. The last two pass a module path directly
    // instead of a bundle.
    std::vector<LoadFailure> cases {
        {"empty path", "", "no bundle path"},
        {"missing file", "/nonexistent/Nothing.vst3", "no bundle or module at '/nonexistent/Nothing.vst3'"},
        {"bundle without module", makeBundle ("Empty", nullptr), "has no module file"},
        {"not a shared object", garbageModule (), "cannot load"},
        {"no entry points", makeBundle ("NoExports", VMEQTEST_NOEXPORTS_MODULE),
         "does not export ModuleEntry, ModuleExit, GetPluginFactory"},
        {"ModuleEntry fails", VMEQTEST_ENTRYFAILS_MODULE, "ModuleEntry of"},
        {"no factory", VMEQTEST_NOFACTORY_MODULE, "returned no factory"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        auto module = Module::load (c.path, error);
        EXPECT_EQ (module, nullptr) << c.what;
        // The message is matched by substring, so it may carry more detail.
        EXPECT_NE (error.find (c.messagePart), std::string::npos) << c.what << ": " << error;
    }
}

TEST (ModuleLoader, BalancesModuleEntryWhenTheFactoryIsMissing)
{
    // Opening the module here first keeps it loaded, so its log can still be read after Module
    // unloads it.
    FixtureLog log (VMEQTEST_NOFACTORY_MODULE);
    ASSERT_TRUE (log.loaded ());
    std::string error;
    EXPECT_EQ (Module::load (VMEQTEST_NOFACTORY_MODULE, error), nullptr);
    // ModuleEntry succeeded but no factory came back, so the loader had to call ModuleExit; an
    // entry count of 0 shows the two were balanced.
    EXPECT_EQ (log.lines (), (std::vector<std::string> {"ModuleEntry", "GetPluginFactory", "ModuleExit"}));
    EXPECT_EQ (log.entryCount (), 0);
}

TEST (ModuleLoader, FailedEntryIsNotFollowedByExit)
{
    FixtureLog log (VMEQTEST_ENTRYFAILS_MODULE);
    std::string error;
    EXPECT_EQ (Module::load (VMEQTEST_ENTRYFAILS_MODULE, error), nullptr);
    // ModuleEntry failed, so ModuleExit must not be called.
    EXPECT_EQ (log.lines (), std::vector<std::string> {"ModuleEntry"});
}

TEST (ModuleLoader, FindsTheModuleInsideTheBundle)
{
    // A trailing slash on the bundle path is ignored. The module takes the bundle's name with .so
    // in place of .vst3 and sits under Contents/ in a folder named like the fake module's own
    // folder.
    EXPECT_EQ (Module::modulePathOf ("/x/Velmora EQ.vst3/"), "/x/Velmora EQ.vst3/Contents/" +
                                                                 fs::path (VMEQTEST_FAKE_MODULE).parent_path ().filename ().string () +
                                                                 "/Velmora EQ.so");
    std::string error;
    auto module = Module::load (VMEQTEST_FAKE_BUNDLE, error);
    ASSERT_NE (module, nullptr) << error;
    // canonical resolves links and relative parts, so the two paths can be compared.
    EXPECT_EQ (fs::canonical (module->path ()), fs::canonical (VMEQTEST_FAKE_MODULE));
}

TEST (ModuleLoader, ListsTheFactoryAndItsClasses)
{
    std::string error;
    auto module = Module::load (VMEQTEST_FAKE_BUNDLE, error);
    ASSERT_NE (module, nullptr) << error;
    EXPECT_STREQ (module->factoryInfo ().vendor, "Fake Vendor");
    EXPECT_EQ (module->factoryInfo ().flags, PFactoryInfo::kUnicode);
    // A non-null factory3 means the factory also answered the third factory interface.
    EXPECT_NE (module->factory3 (), nullptr);
    ASSERT_EQ (module->classes ().size (), 2u);

    // Classes are listed in factory order, with the processor first.
    const ClassEntry& processor = module->classes ()[0];
    EXPECT_EQ (processor.name, "Fake Gain");
    EXPECT_EQ (processor.category, kVstAudioEffectClass);
    EXPECT_EQ (processor.subCategories, "Fx");
    EXPECT_EQ (processor.classFlags, static_cast<uint32> (kDistributable));
    EXPECT_EQ (processor.version, "0.1.0");
    EXPECT_EQ (processor.sdkVersion, "VST 3.7.2");
    EXPECT_EQ (processor.cardinality, PClassInfo::kManyInstances);
    // Both flags show the entry was read from the Unicode, version 2 class info.
    EXPECT_TRUE (processor.fromUnicode && processor.fromInfo2);

    EXPECT_EQ (module->findClass (kVstComponentControllerClass)->name, "Fake GainController");
    // A subcategory that no class has gives nullptr.
    EXPECT_EQ (module->findClass (kVstAudioEffectClass, "Other"), nullptr);
}

TEST (ModuleLoader, CreatesInstancesAndExplainsRefusals)
{
    std::string error;
    auto module = Module::load (VMEQTEST_FAKE_BUNDLE, error);
    ASSERT_NE (module, nullptr) << error;
    auto component = module->create<IComponent> (module->classes ()[0].cid, error);
    EXPECT_NE (component, nullptr) << error;

    TUID unknown {};
    EXPECT_EQ (module->create<IComponent> (unknown, error), nullptr);
    EXPECT_NE (error.find ("createInstance of class 00000000000000000000000000000000 failed: kInvalidArgument"),
               std::string::npos)
        << error;
    // The class exists but does not give IEditController, and the error names the class in quotes.
    EXPECT_EQ (module->create<IEditController> (module->classes ()[0].cid, error), nullptr) << "wrong interface";
    EXPECT_NE (error.find ("\"Fake Gain\""), std::string::npos) << error;
}

TEST (ModuleLoader, UnloadReleasesTheFactoryThenCallsModuleExit)
{
    FixtureLog log (VMEQTEST_FAKE_MODULE);
    ASSERT_TRUE (log.loaded ());
    {
        std::string error;
        auto module = Module::load (VMEQTEST_FAKE_BUNDLE, error);
        ASSERT_NE (module, nullptr) << error;
        EXPECT_EQ (log.entryCount (), 1);
        // Clearing here leaves only the calls made on unload.
        log.clear ();
    }
    // The factory is released before ModuleExit runs.
    EXPECT_EQ (log.lines (), (std::vector<std::string> {"factory.destroyed", "ModuleExit"}));
    EXPECT_EQ (log.entryCount (), 0);
}

TEST (HostResults, NamesResultCodes)
{
    EXPECT_EQ (resultName (kResultOk), "kResultOk");
    EXPECT_EQ (resultName (kInvalidArgument), "kInvalidArgument");
    // An unknown code is shown in hex padded to eight digits: 12345 is 0x3039.
    EXPECT_EQ (resultName (12345), "result 0x00003039");
}
