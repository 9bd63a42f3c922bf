/*
 * Tests LimitedStream, an IBStream over a byte vector with a byte budget. Reads and writes move at
 * most the budget that is left and return kResultFalse when the budget cuts a request short.
 * Reaching the end of the data alone is not a failure. The read cases fill the data with 1, 2, 3
 * and so on, so the copied prefix can be checked byte by byte. Seeking, telling, and the
 * streamWith and bytesOf helpers are covered too.
 */
#include "host/limitedstream.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace vmeqhost;

namespace {

// One read scenario: data size, budget, bytes requested, and the expected count and result.
struct ReadCase
{
    const char* what;
    size_t dataSize;
    int64 limit;
    int32 request;
    int32 expectRead;
    tresult expectResult;
};

class LimitedRead : public ::testing::TestWithParam<ReadCase>
{
};

} // namespace

TEST_P (LimitedRead, MovesAtMostTheBudget)
{
    const auto& c = GetParam ();
    std::vector<char> data (c.dataSize);
    for (size_t i = 0; i < data.size (); ++i)
        data[i] = static_cast<char> (i + 1);
    auto stream = owned (new LimitedStream (data, c.limit));
    std::vector<char> buffer (static_cast<size_t> (c.request), 0);
    // Starting at -1 makes a call that never sets the count fail the check.
    int32 read = -1;
    EXPECT_EQ (stream->read (buffer.data (), c.request, &read), c.expectResult) << c.what;
    EXPECT_EQ (read, c.expectRead) << c.what;
    for (int32 i = 0; i < read; ++i)
        EXPECT_EQ (buffer[static_cast<size_t> (i)], static_cast<char> (i + 1)) << c.what;
}

// A budget of 3 against 16 bytes and a request of 8 reads 3 and fails. With 4 bytes, budget left
// and a request of 8, the read gets 4 and succeeds: the end of the data is not an error, the end
// of the budget is.
INSTANTIATE_TEST_SUITE_P (Cases, LimitedRead,
                          ::testing::Values (ReadCase {"within data and budget", 16, 100, 8, 8, kResultOk},
                                             ReadCase {"short data, budget left", 4, 100, 8, 4, kResultOk},
                                             ReadCase {"budget ends inside the read", 16, 3, 8, 3, kResultFalse},
                                             ReadCase {"no budget", 16, 0, 8, 0, kResultFalse},
                                             ReadCase {"empty stream", 0, 100, 8, 0, kResultOk}));

TEST (LimitedStream, WriteFailsPastTheBudgetKeepingWhatFitted)
{
    // A stream built from a budget alone starts empty and takes up to 6 bytes.
    auto stream = owned (new LimitedStream (6));
    char payload[4] = {1, 2, 3, 4};
    int32 written = 0;
    EXPECT_EQ (stream->write (payload, 4, &written), kResultOk);
    EXPECT_EQ (written, 4);
    // After the first write only 2 bytes of budget are left, so 2 are kept and the call fails,
    // which leaves 1 2 3 4 1 2.
    EXPECT_EQ (stream->write (payload, 4, &written), kResultFalse);
    EXPECT_EQ (written, 2);
    EXPECT_EQ (stream->data (), (std::vector<char> {1, 2, 3, 4, 1, 2}));
    // A negative size is refused outright.
    EXPECT_EQ (stream->write (payload, -1, &written), kInvalidArgument);
}

TEST (LimitedStream, SeekAndTellFollowTheCursor)
{
    auto stream = owned (new LimitedStream (std::vector<char> (10, 'a'), 100));
    int64 position = -1;
    // Two bytes before the end of 10 bytes is position 8, so a read of 4 then gets 2 and leaves
    // the cursor at 10.
    EXPECT_EQ (stream->seek (-2, IBStream::kIBSeekEnd, &position), kResultOk);
    EXPECT_EQ (position, 8);
    char buffer[4];
    int32 read = 0;
    stream->read (buffer, 4, &read);
    EXPECT_EQ (read, 2);
    EXPECT_EQ (stream->tell (&position), kResultOk);
    EXPECT_EQ (position, 10);
    // Moving back 11 from position 10 would give -1, before the start, and 7 is not a seek mode,
    // so both are refused.
    EXPECT_EQ (stream->seek (-11, IBStream::kIBSeekCur, &position), kInvalidArgument);
    EXPECT_EQ (stream->seek (0, 7, &position), kInvalidArgument);
    EXPECT_EQ (stream->tell (nullptr), kInvalidArgument);
}

TEST (MemoryStreamHelpers, RoundTripBytes)
{
    std::vector<char> data {'s', 't', 'a', 't', 'e'};
    // streamWith returns a stream positioned at its start.
    auto stream = streamWith (data);
    char first = 0;
    int32 read = 0;
    ASSERT_EQ (stream->read (&first, 1, &read), kResultOk);
    EXPECT_EQ (first, 's') << "positioned at the start";
    // After a one-byte read bytesOf still returns all five bytes.
    EXPECT_EQ (bytesOf (*stream), data) << "whole content whatever the cursor";
    EXPECT_TRUE (bytesOf (*streamWith ({})).empty ());
}
