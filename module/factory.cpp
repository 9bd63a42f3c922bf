// The module's plug-in factory: the one way a host creates the processor and the controller.
// It is the only place that knows both classes; compiled into the module, in no library.

#include "common/uids.h"
#include "controller/vmeq_controller.h"
#include "processor/vmeq_processor.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/main/pluginfactory.h"

namespace {

constexpr const char* kVendor = "tolvane";
constexpr const char* kVendorUrl = "https://www.tolvane.com";
constexpr const char* kVendorEmail = "mailto:support@tolvane.com";
constexpr const char* kVersion = "1.1.2.0";
constexpr const char* kSdkVersion = "VST 3.7.9";

} // namespace

/// [main thread] The factory singleton, with one more reference for the caller. The first call
/// (and the first after the host released the factory) builds it and registers the processor
/// as class 0 and the controller as class 1.
extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory ()
{
    using namespace Steinberg;
    if (gPluginFactory)
    {
        gPluginFactory->addRef ();
        return gPluginFactory;
    }

    static const PFactoryInfo factoryInfo (kVendor, kVendorUrl, kVendorEmail, PFactoryInfo::kUnicode);
    static const PClassInfo2 processorClass (
        tolvane::ProcessorUID, PClassInfo::kManyInstances, kVstAudioEffectClass, "Velmora EQ",
        Vst::kDistributable, "Fx", nullptr, kVersion, kSdkVersion);
    static const PClassInfo2 controllerClass (
        tolvane::ControllerUID, PClassInfo::kManyInstances, kVstComponentControllerClass,
        "Velmora EQController", 0, "", nullptr, kVersion, kSdkVersion);

    gPluginFactory = new CPluginFactory (factoryInfo);
    gPluginFactory->registerClass (&processorClass, tolvane::VMEQ_Processor::createInstance);
    gPluginFactory->registerClass (&controllerClass, tolvane::VMEQ_Controller::createInstance);
    return gPluginFactory;
}
