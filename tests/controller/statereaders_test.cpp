// The processor and the controller read the same ProcessorState: whatever a stored field
// holds, the editor must show what the processor plays. Each damaged stream is read once
// by the controller directly and once through the processor (setState, then the state the
// processor saves), and the two sets of parameter values must agree.

#include "controllerfixture.h"

#include "common/paramids.h"
#include "processor/vmeq_processor.h"

#include <climits>
#include <cstring>
#include <limits>

namespace tolvane::test {
namespace {

using namespace Steinberg;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN ();

// One damaged stream: the bypass value written into the state, plus at most one stored field
// overwritten with value. what labels the case in test names and failure messages.
struct Damage
{
    const char* what;
    int32_t bypass;
    uint32 id;  ///< field to damage, kNumParameters for none
    double value;
};

// GoogleTest calls this to print a parameter, so each case shows its label instead of raw bytes.
void PrintTo (const Damage& d, std::ostream* os) { *os << d.what; }

// Loads the bytes into a fresh controller through setComponentState, as the editor would, and
// returns every normalized parameter from 0 to kNumParameters - 1.
ParameterValues controllerReading (const std::vector<char>& bytes)
{
    auto controller = Steinberg::owned (new VMEQ_Controller);
    EXPECT_EQ (controller->initialize (nullptr), kResultOk);
    EXPECT_EQ (controller->setComponentState (ControllerFixture::streamOf (bytes)), kResultOk);
    ParameterValues v {};
    for (uint32 id = 0; id < kNumParameters; ++id)
        v[id] = controller->getParamNormalized (id);
    controller->terminate ();
    return v;
}

// Round trip through the processor. Whatever setState accepts or repairs is what getState writes
// back, so the returned bytes hold the values the processor would play.
std::vector<char> processorResave (const std::vector<char>& bytes)
{
    auto processor = Steinberg::owned (new VMEQ_Processor);
    auto in = ControllerFixture::streamOf (bytes);
    EXPECT_EQ (processor->setState (in), kResultOk);
    auto out = Steinberg::owned (new MemoryStream);
    EXPECT_EQ (processor->getState (out), kResultOk);
    return ControllerFixture::bytesOf (*out);
}

class StateReaders : public ::testing::TestWithParam<Damage> {};

TEST_P (StateReaders, AgreeOnADamagedStream)
{
    const Damage& d = GetParam ();
    ProcessorState s = processorStartState ();
    // bands[1] gets six values away from the start state, so damage to that band's fields has a
    // setting to differ from.
    s.bands[1] = {0.0, 0.7, 0.2, 0.9, 0.6, 0.1};
    s.bypass = d.bypass;
    setStoredField (s, d.id, d.value);
    // Both readings start from these same bytes; the second passes them through processorResave
    // first.
    const auto bytes = ControllerFixture::processorStateBytes (s);
    const ParameterValues direct = controllerReading (bytes);
    const ParameterValues throughProcessor = controllerReading (processorResave (bytes));
    // The tolerance of 1e-12 covers rounding in the processor's write and reread, but not a
    // different repair of a damaged value.
    for (uint32 id = 0; id < kNumParameters; ++id)
        EXPECT_NEAR (direct[id], throughProcessor[id], 1e-12) << d.what << ", parameter " << id;
}

// Each case damages the bypass or one field with NaN, a negative value or a value above the range.
// "Hz NaN" also sets bypass 1, so both fields are read in one stream.
INSTANTIATE_TEST_SUITE_P (
    Fields, StateReaders,
    ::testing::Values (Damage {"bypass -1", -1, kNumParameters, 0}, Damage {"bypass 2", 2, kNumParameters, 0},
                       Damage {"bypass INT_MIN", INT_MIN, kNumParameters, 0},
                       Damage {"Zoom NaN", 0, Zoom, kNaN}, Damage {"Zoom 1.5", 0, Zoom, 1.5},
                       Damage {"Level 5", 0, Level, 5.0}, Damage {"Level NaN", 0, Level, kNaN},
                       Damage {"Output NaN", 0, Output, kNaN}, Damage {"Output -3", 0, Output, -3.0},
                       Damage {"In -1", 0, Band2_In, -1.0}, Damage {"In NaN", 0, Band2_In, kNaN},
                       Damage {"In 0.3", 0, Band3_In, 0.3}, Damage {"Hz NaN", 1, Band2_Hz, kNaN},
                       Damage {"Hz 1.7", 0, Band4_Hz, 1.7}, Damage {"Hz -0.3", 0, Band1_Hz, -0.3},
                       Damage {"Q NaN", 0, Band2_Q, kNaN}, Damage {"Q 3", 0, Band5_Q, 3.0},
                       Damage {"dB 2", 0, Band2_dB, 2.0}, Damage {"dB -1", 0, Band1_dB, -1.0},
                       Damage {"dB NaN", 0, Band3_dB, kNaN}, Damage {"Type -0.5", 0, Band2_Type, -0.5},
                       Damage {"Type NaN", 0, Band4_Type, kNaN}, Damage {"Type 1.2", 0, Band5_Type, 1.2},
                       Damage {"Order NaN", 0, Band2_Order, kNaN}, Damage {"Order 5", 0, Band1_Order, 5.0}));

// A processor that never received a state must save the same bytes as processorStartState, the
// state the parameterized test above starts from.
TEST (StateReaders, TheProcessorStartsWithTheSharedStartingValues)
{
    auto processor = Steinberg::owned (new VMEQ_Processor);
    auto out = Steinberg::owned (new MemoryStream);
    ASSERT_EQ (processor->getState (out), kResultOk);
    const auto saved = ControllerFixture::bytesOf (*out);
    const auto shared = ControllerFixture::processorStateBytes (processorStartState ());
    // Equal sizes are asserted first, so the loop below never reads past either buffer.
    ASSERT_EQ (saved.size (), shared.size ());
    // The stream is read as one 4-byte field followed by 8-byte doubles. Each double from offset
    // 4, in steps of 8, is compared with a tolerance, and the leading 4 bytes must match exactly.
    for (size_t offset = 4; offset < saved.size (); offset += 8)
    {
        double a, b;
        std::memcpy (&a, saved.data () + offset, 8);
        std::memcpy (&b, shared.data () + offset, 8);
        EXPECT_NEAR (a, b, 1e-15) << "offset " << offset;
    }
    EXPECT_EQ (std::memcmp (saved.data (), shared.data (), 4), 0);
}

} // namespace
} // namespace tolvane::test
