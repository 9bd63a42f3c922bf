/*
 * Tests HostContext, the IHostApplication the host gives a plug-in, together with the UTF-8 and
 * UTF-16 helpers. HostContext names itself and creates messages and attribute lists with one
 * reference each. It answers IPlugInterfaceSupport, IDataExchangeHandler and IRunLoop only as
 * setInterfaceSupport, setDataExchangeQueue and setRunLoop switch them on. makeArdour7 builds a
 * context with another name that offers neither queue nor run loop. After the queries, the
 * reference counts of the context, queue and loop are checked to be back at zero.
 */
#include "host/hostcontext.h"

#include "host/dataexchangequeue.h"
#include "host/hoststrings.h"
#include "host/runloop.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include "answers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vmeqhost;

namespace {

} // namespace

TEST (HostContext, NamesItselfAndCreatesMessagesWithOneReference)
{
    HostContext context;
    String128 name {};
    ASSERT_EQ (context.getName (name), kResultOk);
    // getName writes UTF-16 into the 128-unit buffer, and toUtf8 with a limit of 128 reads it
    // back.
    EXPECT_EQ (toUtf8 (name, 128), "Velmora Test Host");

    IMessage* message = nullptr;
    TUID messageIid, listIid;
    IMessage::iid.toTUID (messageIid);
    IAttributeList::iid.toTUID (listIid);
    // The class ID and the interface ID are the same message ID here; a mismatched pair fails
    // below.
    ASSERT_EQ (context.createInstance (messageIid, messageIid, reinterpret_cast<void**> (&message)), kResultOk);
    message->setMessageID ("DataExchange");
    char payload[3] = {1, 2, 3};
    // The message's attribute list stores the three bytes, and getBinary hands back their size.
    ASSERT_EQ (message->getAttributes ()->setBinary ("Data", payload, 3), kResultOk);
    const void* data = nullptr;
    uint32 size = 0;
    ASSERT_EQ (message->getAttributes ()->getBinary ("Data", data, size), kResultOk);
    EXPECT_EQ (size, 3u);
    // A release that returns 0 shows that creation handed over exactly one reference.
    EXPECT_EQ (message->release (), 0u) << "created with exactly one reference";

    IAttributeList* list = nullptr;
    ASSERT_EQ (context.createInstance (listIid, listIid, reinterpret_cast<void**> (&list)), kResultOk);
    list->release ();
    // Messages and attribute lists are counted together, one each, which gives 2.
    EXPECT_EQ (context.messagesCreated (), 2);

    // A non-null value lets the test see that a failed createInstance clears the output.
    void* other = reinterpret_cast<void*> (1);
    EXPECT_EQ (context.createInstance (messageIid, listIid, &other), kResultFalse) << "mismatched iid";
    EXPECT_EQ (other, nullptr);
    EXPECT_EQ (context.createInstance (messageIid, messageIid, nullptr), kInvalidArgument);
}

TEST (HostContext, AnswersExactlyTheInterfacesSwitchedOn)
{
    struct Case
    {
        const char* what;
        bool interfaceSupport, queue, runLoop;
    };
    // Each case switches on a different set of interfaces. IHostApplication and FUnknown are
    // answered in every case.
    for (const Case& c : {Case {"plain", true, false, false}, Case {"no interface support", false, false, false},
                          Case {"queue", true, true, false}, Case {"run loop", true, false, true},
                          Case {"everything", true, true, true}})
    {
        HostContext context;
        DataExchangeQueue queue;
        RunLoop loop;
        context.setInterfaceSupport (c.interfaceSupport);
        context.setDataExchangeQueue (c.queue ? &queue : nullptr);
        context.setRunLoop (c.runLoop ? &loop : nullptr);
        EXPECT_TRUE (answers (&context, IHostApplication_iid)) << c.what;
        EXPECT_TRUE (answers (&context, FUnknown_iid)) << c.what;
        EXPECT_EQ (answers (&context, IPlugInterfaceSupport_iid), c.interfaceSupport) << c.what;
        EXPECT_EQ (answers (&context, IDataExchangeHandler_iid), c.queue) << c.what;
        EXPECT_EQ (answers (&context, Linux::IRunLoop_iid), c.runLoop) << c.what;
        // The data exchange interfaces count as supported only when a queue is set, and
        // IAudioProcessor is supported in every case.
        EXPECT_EQ (context.isPlugInterfaceSupported (IDataExchangeHandler_iid) == kResultTrue, c.queue) << c.what;
        EXPECT_EQ (context.isPlugInterfaceSupported (IDataExchangeReceiver_iid) == kResultTrue, c.queue) << c.what;
        EXPECT_EQ (context.isPlugInterfaceSupported (IAudioProcessor_iid), kResultTrue) << c.what;
        EXPECT_EQ (context.outstandingReferences (), 0) << c.what;
        // Queries that reach the queue or the loop through the context must leave their counts
        // balanced as well.
        EXPECT_EQ (queue.outstandingReferences () + loop.outstandingReferences (), 0) << c.what;
    }
}

TEST (HostContext, QueriedRunLoopIsTheLoopItself)
{
    HostContext context;
    RunLoop loop;
    context.setRunLoop (&loop);
    void* answer = nullptr;
    ASSERT_EQ (context.queryInterface (Linux::IRunLoop_iid, &answer), kResultOk);
    // The context hands out the loop's own IRunLoop pointer, so the reference is counted on the
    // loop itself.
    EXPECT_EQ (answer, static_cast<Linux::IRunLoop*> (&loop));
    EXPECT_EQ (loop.outstandingReferences (), 1);
    static_cast<FUnknown*> (answer)->release ();
    EXPECT_EQ (loop.outstandingReferences (), 0);
}

TEST (HostContext, Ardour7ContextOffersNeitherQueueNorRunLoop)
{
    // The caller owns the returned context, and unique_ptr deletes it.
    std::unique_ptr<HostContext> context (HostContext::makeArdour7 ());
    String128 name {};
    context->getName (name);
    EXPECT_EQ (toUtf8 (name, 128), "Ardour");
    // This context supports interface queries but reports both data exchange interfaces as
    // unsupported.
    EXPECT_TRUE (answers (context.get (), IPlugInterfaceSupport_iid));
    EXPECT_FALSE (answers (context.get (), IDataExchangeHandler_iid));
    EXPECT_FALSE (answers (context.get (), Linux::IRunLoop_iid));
    EXPECT_EQ (context->isPlugInterfaceSupported (IDataExchangeHandler_iid), kResultFalse);
    EXPECT_EQ (context->isPlugInterfaceSupported (IDataExchangeReceiver_iid), kResultFalse);
}

TEST (HostStrings, Utf16RoundTripAndLimits)
{
    // The round trip covers empty text, plain ASCII, text with accented letters and the micro
    // sign, and a longer multi-byte sequence.
    for (const std::string text : {"", "Band1_Hz", "Größe 10 µs", "\xF0\x9F\x8E\x9B knob"})
    {
        std::u16string wide = toUtf16 (text);
        // Without a length, toUtf8 reads up to the terminating zero.
        EXPECT_EQ (toUtf8 (reinterpret_cast<const char16*> (wide.c_str ())), text);
    }
    // An invalid byte becomes one U+FFFD replacement character.
    EXPECT_EQ (toUtf16 ("\xFF"), std::u16string (1, u'\uFFFD')) << "invalid byte";
    String128 target;
    // 300 characters copied into a 128-unit String128 keep 127 of them and a terminating zero.
    copyToString128 (std::string (300, 'a'), target);
    EXPECT_EQ (toUtf8 (target, 128).size (), 127u);
}
