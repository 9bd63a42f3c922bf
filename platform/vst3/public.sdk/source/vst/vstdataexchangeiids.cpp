// Interface ids of the data exchange (SDK 3.7.9 and later).

#include "pluginterfaces/vst/ivstdataexchange.h"

namespace Steinberg {
namespace Vst {

DEF_CLASS_IID (IDataExchangeHandler)
DEF_CLASS_IID (IDataExchangeReceiver)

} // namespace Vst
} // namespace Steinberg
