// The module's factory as a host sees it: GetPluginFactory from the built module, the factory
// information, the two class descriptions, creation, and the singleton's lifetime.

#include "common/uids.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <string>

namespace tolvane::test {
namespace {

using namespace Steinberg;

using GetFactoryFunction = IPluginFactory* (PLUGIN_API*) ();
using EntryFunction = bool (*) (void*);
using ExitFunction = bool (*) ();

/// The built module, opened once for the whole test run and never closed (closing and opening
/// an instrumented module again would leave the sanitizer runtime's own records behind).
void* moduleHandle ()
{
    // Function-local static: dlopen runs on the first call only, and every later call returns the
    // same handle (or the same null if loading failed). RTLD_NOW resolves all symbols at load
    // time, so an unresolved symbol fails here rather than in the middle of a test.
    static void* handle = dlopen (VMEQ_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

// Each test is bracketed by ModuleEntry in SetUp and ModuleExit in TearDown, so the module's entry
// count is back where it started after every test.
class ModuleFactory : public ::testing::Test
{
protected:
    GetFactoryFunction getFactory = nullptr;

    void SetUp () override
    {
        void* handle = moduleHandle ();
        // dlerror says why dlopen failed. A fatal failure in SetUp keeps the test body from
        // running.
        ASSERT_NE (handle, nullptr) << dlerror ();
        auto entry = reinterpret_cast<EntryFunction> (dlsym (handle, "ModuleEntry"));
        ASSERT_NE (entry, nullptr);
        ASSERT_TRUE (entry (handle));
        getFactory = reinterpret_cast<GetFactoryFunction> (dlsym (handle, "GetPluginFactory"));
        ASSERT_NE (getFactory, nullptr);
    }

    void TearDown () override
    {
        // TearDown runs even after a failed SetUp, so it looks the symbol up again and calls
        // ModuleExit only if it was found.
        if (void* handle = moduleHandle ())
            if (auto exit = reinterpret_cast<ExitFunction> (dlsym (handle, "ModuleExit")))
                exit ();
    }

    /// The reference count, read by one addRef and one release.
    static uint32 references (FUnknown* object)
    {
        object->addRef ();
        // release returns the count after its decrement, which equals the count before the addRef.
        return object->release ();
    }
};

TEST_F (ModuleFactory, IsOneObjectWithOneReferencePerCall)
{
    IPluginFactory* first = getFactory ();
    ASSERT_NE (first, nullptr);
    // A freshly built factory holds exactly the one reference handed to this caller.
    EXPECT_EQ (references (first), 1u);
    IPluginFactory* second = getFactory ();
    EXPECT_EQ (second, first);
    // The second call returns the same object and adds a reference instead of building another.
    EXPECT_EQ (references (first), 2u);
    second->release ();
    // Dropping the last reference destroys the singleton, which is why the test then asks for a
    // new one.
    EXPECT_EQ (first->release (), 0u);

    // Released for good: the next call builds a new factory with the same contents.
    IPluginFactory* again = getFactory ();
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (references (again), 1u);
    EXPECT_EQ (again->countClasses (), 2);
    again->release ();
}

TEST_F (ModuleFactory, FactoryInformation)
{
    IPluginFactory* factory = getFactory ();
    PFactoryInfo info {};
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "tolvane");
    EXPECT_EQ (info.flags, PFactoryInfo::kUnicode);
    // rfind with start position 0 can only match at the beginning, so this checks that the email
    // starts with mailto:.
    EXPECT_EQ (std::string (info.email).rfind ("mailto:", 0), 0u);
    EXPECT_NE (std::string (info.url), "");
    factory->release ();
}

// One expected class description. index is the position passed to getClassInfo2; classFlags and
// subCategories are compared exactly.
struct ClassCase
{
    int32 index;
    const FUID* cid;
    const char* category;
    const char* name;
    uint32 classFlags;
    const char* subCategories;
};

class ModuleClasses : public ModuleFactory, public ::testing::WithParamInterface<ClassCase> {};

TEST_P (ModuleClasses, DescribeTheClass)
{
    const ClassCase& cc = GetParam ();
    IPluginFactory* factory = getFactory ();
    EXPECT_EQ (factory->countClasses (), 2);
    // FUnknownPtr queries the factory for IPluginFactory2, whose getClassInfo2 fills the fields
    // beyond PClassInfo. A null result means the extended interface is not offered.
    FUnknownPtr<IPluginFactory2> factory2 (factory);
    ASSERT_TRUE (factory2);
    PClassInfo2 info {};
    ASSERT_EQ (factory2->getClassInfo2 (cc.index, &info), kResultOk);
    // The class id comes back as raw TUID bytes and is compared as an FUID with the expected id.
    EXPECT_TRUE (FUID::fromTUID (info.cid) == *cc.cid);
    EXPECT_EQ (info.cardinality, PClassInfo::kManyInstances);
    EXPECT_STREQ (info.category, cc.category);
    EXPECT_STREQ (info.name, cc.name);
    EXPECT_EQ (info.classFlags, cc.classFlags);
    EXPECT_STREQ (info.subCategories, cc.subCategories);
    EXPECT_STREQ (info.vendor, "");
    EXPECT_STREQ (info.version, "1.1.2.0");
    EXPECT_STREQ (info.sdkVersion, "VST 3.7.9");
    factory->release ();
}

// Index 0 must be the processor and index 1 its controller.
INSTANTIATE_TEST_SUITE_P (
    Classes, ModuleClasses,
    ::testing::Values (ClassCase {0, &ProcessorUID, "Audio Module Class", "Velmora EQ", 1, "Fx"},
                       ClassCase {1, &ControllerUID, "Component Controller Class", "Velmora EQController", 0, ""}));

TEST_F (ModuleFactory, CreatesAProcessorThatNamesTheController)
{
    IPluginFactory* factory = getFactory ();
    void* object = nullptr;
    // createInstance writes a pointer to the requested interface into object, and the caller owns
    // that reference.
    ASSERT_EQ (factory->createInstance (ProcessorUID.toTUID (), Vst::IComponent::iid, &object), kResultOk);
    auto* component = static_cast<Vst::IComponent*> (object);
    TUID controller;
    ASSERT_EQ (component->getControllerClassId (controller), kResultOk);
    EXPECT_TRUE (FUID::fromTUID (controller) == ControllerUID);
    EXPECT_EQ (component->release (), 0u); // the caller held the only reference

    // The controller class must also be creatable on its own through IEditController, and again
    // the caller holds its only reference.
    ASSERT_EQ (factory->createInstance (ControllerUID.toTUID (), Vst::IEditController::iid, &object), kResultOk);
    EXPECT_EQ (static_cast<Vst::IEditController*> (object)->release (), 0u);
    factory->release ();
}

} // namespace
} // namespace tolvane::test
