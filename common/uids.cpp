/*
 * Defines the two fixed 128-bit class identifiers, given as four 32-bit words each, for the
 * processor and controller.
 */
#include "common/uids.h"

namespace tolvane {

const Steinberg::FUID ProcessorUID (0x5E3A9C41, 0x7B2D4F08, 0xA61C93E5, 0x2D84B7F0);
const Steinberg::FUID ControllerUID (0x9F17C2A6, 0x3E5B4D91, 0xB8270AC4, 0x61F3D52E);

} // namespace tolvane
