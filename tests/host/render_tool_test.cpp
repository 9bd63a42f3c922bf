// velmora-render run as a user runs it, through the product's bundle: command lines against exit
// codes and messages, files that must survive, integer output against a float render, and a
// render interrupted half-way.

// GCC 12 sees std::regex's own std::function moves as maybe-uninitialized when built with the
// sanitizers, a false positive inside the standard library.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "render/renderoptions.h"
#include "testcasename.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sndfile.h>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace vmeqrender;

namespace {

// An empty folder of its own for the running case.
fs::path caseFolder ()
{
    fs::path folder = fs::path (VMEQTEST_SCRATCH_DIR) / "tool" / currentTestCaseName ();
    fs::remove_all (folder);
    fs::create_directories (folder);
    return folder;
}

std::string fileBytes (const fs::path& path)
{
    std::ifstream file (path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf ();
    return bytes.str ();
}

/// Writes frames of channels in format; sample (i, c) is at (i, c).
template <typename Value>
void writeSoundFile (const fs::path& path, int format, int channels, int64_t frames, Value at, int rate = 48000)
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open (path.c_str (), SFM_WRITE, &info);
    ASSERT_NE (file, nullptr) << path << ": " << sf_strerror (nullptr);
    std::vector<double> samples (static_cast<size_t> (frames * channels));
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t> (i * channels + c)] = at (i, c);
    sf_writef_double (file, samples.data (), frames);
    sf_close (file);
}

/// Two sines, 440 Hz left and 3 kHz right, at amplitude a, on the 16-bit grid so that a 16-bit
/// and a float file hold the very same values.
auto sines (double a)
{
    return [a] (int64_t i, int c) {
        double value = a * std::sin (6.283185307179586 * (c ? 3000.0 : 440.0) * static_cast<double> (i) / 48000.0);
        return std::round (value * 32768.0) / 32768.0;
    };
}

/// in.wav (16-bit stereo at -6 dBFS), with a symbolic and a hard link to it and a folder sub
/// beside it, six.wav (6
/// channels), nan.wav (float, one NaN), in.ogg (Vorbis) and old.wav (an earlier output).
void makeFixtures (const fs::path& folder)
{
    writeSoundFile (folder / "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 12000, sines (0.5));
    fs::create_symlink ("in.wav", folder / "link.wav");
    fs::create_hard_link (folder / "in.wav", folder / "hard.wav");
    fs::create_directory (folder / "sub");
    writeSoundFile (folder / "six.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 6, 480, sines (0.5));
    writeSoundFile (folder / "nan.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 4800, [] (int64_t i, int) {
        return i == 100 ? std::nan ("") : 0.5 * std::sin (0.01 * static_cast<double> (i));
    });
    writeSoundFile (folder / "in.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 4800, sines (0.5));
    writeSoundFile (folder / "old.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 100, [] (int64_t, int) { return 0.25; });
}

struct ToolRun
{
    int exitCode = -1;
    std::string out, err;
};

/// Starts velmora-render in folder with args, stdout and stderr into files there. [main thread]
pid_t startTool (const fs::path& folder, const std::vector<std::string>& args)
{
    std::vector<char*> argv {const_cast<char*> (VMEQTEST_RENDER_TOOL)};
    for (const auto& arg : args)
        argv.push_back (const_cast<char*> (arg.c_str ()));
    argv.push_back (nullptr);
    const std::string out = (folder / "stdout.txt").string (), err = (folder / "stderr.txt").string ();
    pid_t pid = fork ();
    if (pid == 0)
    {
        int outFd = open (out.c_str (), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int errFd = open (err.c_str (), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir (folder.c_str ()) != 0 || outFd < 0 || errFd < 0 || dup2 (outFd, 1) < 0 || dup2 (errFd, 2) < 0)
            _exit (127);
        execv (argv[0], argv.data ());
        _exit (127);
    }
    return pid;
}

ToolRun finishTool (const fs::path& folder, pid_t pid)
{
    ToolRun run;
    int status = 0;
    if (waitpid (pid, &status, 0) == pid)
        run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    run.out = fileBytes (folder / "stdout.txt");
    run.err = fileBytes (folder / "stderr.txt");
    fs::remove (folder / "stdout.txt");
    fs::remove (folder / "stderr.txt");
    return run;
}

ToolRun runTool (const fs::path& folder, const std::vector<std::string>& args)
{
    return finishTool (folder, startTool (folder, args));
}

/// The files in folder other than the fixtures.
std::vector<std::string> filesBesides (const fs::path& folder, const std::vector<std::string>& known)
{
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator (folder))
    {
        std::string name = entry.path ().filename ().string ();
        if (std::find (known.begin (), known.end (), name) == known.end ())
            others.push_back (name);
    }
    return others;
}

struct CommandCase
{
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    const char* out; // a regular expression that stdout must hold ("" for none)
    const char* err; // one that stderr must hold; "" for an empty stderr
};

class RenderTool : public ::testing::TestWithParam<CommandCase>
{
};

void PrintTo (const CommandCase& c, std::ostream* os) { *os << c.what; }

std::string caseName (const ::testing::TestParamInfo<CommandCase>& info)
{
    std::string name = info.param.what;
    for (char& ch : name)
        if (!std::isalnum (static_cast<unsigned char> (ch)))
            ch = '_';
    return name;
}

const char* const usage = R"(\nusage: velmora-render \[options\] \[INPUT\] OUTPUT   \(velmora-render --help for more\)\n$)";
const std::string sameFile = "velmora-render: the output '.*' is the input file itself; writing it would destroy the input";

} // namespace

TEST_P (RenderTool, AnswersWithExitCodeAndMessage)
{
    const auto& c = GetParam ();
    const fs::path folder = caseFolder ();
    makeFixtures (folder);
    const std::string input = fileBytes (folder / "in.wav");
    const std::string old = fileBytes (folder / "old.wav");

    std::vector<std::string> args = c.args;
    for (auto& arg : args)
        if (arg.rfind ("{here}", 0) == 0)
            arg = folder.string () + arg.substr (6);
    ToolRun run = runTool (folder, args);
    EXPECT_EQ (run.exitCode, c.exitCode) << run.err;
    EXPECT_TRUE (std::regex_search (run.out, std::regex (c.out))) << "stdout:\n" << run.out;
    if (*c.err)
    {
        EXPECT_TRUE (std::regex_search (run.err, std::regex (c.err))) << "stderr:\n" << run.err;
    }
    else
        EXPECT_EQ (run.err, "");
    // The usage follows usage errors only, and only as its one line.
    EXPECT_EQ (std::regex_search (run.err, std::regex (usage)), c.exitCode == exitUsage) << run.err;
    EXPECT_EQ (run.err.find ("--block N"), std::string::npos);

    EXPECT_TRUE (fileBytes (folder / "in.wav") == input) << "the input was changed";
    if (c.exitCode != exitOk)
    {
        EXPECT_TRUE (fileBytes (folder / "old.wav") == old) << "a failed render changed an existing output";
    }
    EXPECT_EQ (filesBesides (folder, {"in.wav", "link.wav", "hard.wav", "sub", "six.wav", "nan.wav", "in.ogg", "old.wav",
                                      "out.wav", "out.flac", "OUT.MP3"}),
               std::vector<std::string> ()) << "files left behind";
}

INSTANTIATE_TEST_SUITE_P (
    CommandLines, RenderTool,
    ::testing::Values (
        // The output is the input: by name, by other spellings, through links.
        CommandCase {"same name", {"in.wav", "in.wav"}, exitUsage, "^$", sameFile.c_str ()},
        CommandCase {"dot slash", {"in.wav", "./in.wav"}, exitUsage, "^$", sameFile.c_str ()},
        CommandCase {"through a subfolder", {"in.wav", "sub/../in.wav"}, exitUsage, "^$", sameFile.c_str ()},
        CommandCase {"absolute path", {"in.wav", "{here}/in.wav"}, exitUsage, "^$", sameFile.c_str ()},
        CommandCase {"symbolic link", {"in.wav", "link.wav"}, exitUsage, "^$", sameFile.c_str ()},
        CommandCase {"hard link", {"in.wav", "hard.wav"}, exitUsage, "^$", sameFile.c_str ()},
        CommandCase {"link as input", {"link.wav", "in.wav"}, exitUsage, "^$", sameFile.c_str ()},
        CommandCase {"folder as output", {"in.wav", "."}, exitUsage, "^$", "the output '.' is a folder"},
        // Frequencies as typed; numbers with units; values beyond the range limited with a word.
        CommandCase {"kilohertz", {"--set", "Band1_Hz=1k", "in.wav", "out.wav"}, exitOk, "set: +Band1_Hz = 1000 Hz\n", ""},
        CommandCase {"decimal kilohertz", {"--set", "Band1_Hz=2.5k", "in.wav", "out.wav"}, exitOk,
                     "set: +Band1_Hz = 2500 Hz\n", ""},
        CommandCase {"kHz with a space", {"--set", "Band1_Hz=1 kHz", "in.wav", "out.wav"}, exitOk,
                     "set: +Band1_Hz = 1000 Hz\n", ""},
        CommandCase {"Hz spelled out", {"--set", "Band1_Hz=20000 Hz", "in.wav", "out.wav"}, exitOk,
                     "set: +Band1_Hz = 20000 Hz\n", ""},
        CommandCase {"decibels spelled out", {"--set", "band3_db=-3.5 dB", "in.wav", "out.wav"}, exitOk,
                     "set: +Band3_dB = -3.50 dB\n", ""},
        CommandCase {"far above the range", {"--set", "Band1_Hz=1000k", "in.wav", "out.wav"}, exitOk,
                     "set: +Band1_Hz = 41000 Hz\n",
                     "^velmora-render: warning: Band1_Hz = 1000000 Hz is outside 20 .. 41000 Hz; limited to 41000 Hz\n$"},
        CommandCase {"above the range", {"--set", "Band1_Hz=100000", "in.wav", "out.wav"}, exitOk, "Band1_Hz = 41000 Hz",
                     "Band1_Hz = 100000 Hz is outside 20 .. 41000 Hz; limited to 41000 Hz"},
        CommandCase {"gain above the range", {"--set", "Band1_dB=20", "in.wav", "out.wav"}, exitOk, "Band1_dB = 12.00 dB",
                     "Band1_dB = 20 dB is outside -12.00 .. 12.00 dB; limited to 12.00 dB"},
        // Values that are not wholly a number of the parameter's unit.
        CommandCase {"decimal comma", {"--set", "Band1_dB=6,5", "in.wav", "out.wav"}, exitUsage, "^$",
                     "^velmora-render: Band1_dB takes a number from -12.00 to 12.00 dB, not \"6,5\"; decimals take a "
                     "point, as in \"6.5\"\n"},
        CommandCase {"fraction", {"--set", "Band1_Hz=1/2", "in.wav", "out.wav"}, exitUsage, "^$",
                     "Band1_Hz takes a number from 20 to 41000 Hz \\(as 1000, 2.5k or 1 kHz\\), not \"1/2\"\n"},
        CommandCase {"trailing letter", {"--set", "Band1_dB=6x", "in.wav", "out.wav"}, exitUsage, "^$",
                     "Band1_dB takes a number from -12.00 to 12.00 dB, not \"6x\"\n"},
        CommandCase {"no number", {"--set", "Band1_dB=abc", "in.wav", "out.wav"}, exitUsage, "^$",
                     "Band1_dB takes a number from -12.00 to 12.00 dB, not \"abc\"\n"},
        CommandCase {"not a number", {"--set", "Band1_Q=nan", "in.wav", "out.wav"}, exitUsage, "^$",
                     "Band1_Q takes a number from 0.10 to 25.60 Q, not \"nan\"\n"},
        // Names, list entries and switches in any letter case.
        CommandCase {"list entry in lower case", {"--set", "band1_type=high pass", "in.wav", "out.wav"}, exitOk,
                     "set: +Band1_Type = High Pass\n", ""},
        CommandCase {"switch in upper case", {"--set", "BAND2_IN=OFF", "in.wav", "out.wav"}, exitOk,
                     "set: +Band2_In = Off\n", ""},
        CommandCase {"switch as yes", {"--set", "Bypass=yes", "in.wav", "out.wav"}, exitOk, "set: +Bypass = On\n", ""},
        CommandCase {"zoom without percent", {"--set", "zoom=150", "in.wav", "out.wav"}, exitOk, "set: +Zoom = 150%\n", ""},
        CommandCase {"unknown entry", {"--set", "Band1_Type=bel", "in.wav", "out.wav"}, exitUsage, "^$",
                     "Band1_Type takes one of Bell, Low Shelf, High Shelf, L Shelf 12, H Shelf 12, Low Pass, High Pass "
                     "\\(in any letter case\\), not \"bel\"\n"},
        CommandCase {"switch number", {"--set", "Band1_In=0.7", "in.wav", "out.wav"}, exitUsage, "^$",
                     "Band1_In takes On or Off, not \"0.7\"\n"},
        CommandCase {"unknown name", {"--set", "Band6_dB=1", "in.wav", "out.wav"}, exitUsage, "^$",
                     "no parameter named \"Band6_dB\"; velmora-render --help lists them\n"},
        // What the file and the plug-in cannot do, said in the user's terms.
        CommandCase {"six channels", {"six.wav", "out.wav"}, exitFailure, "^$",
                     "^velmora-render: the plug-in takes 1 or 2 channels; 'six.wav' has 6\n$"},
        CommandCase {"missing input", {"gone.wav", "out.wav"}, exitFailure, "^$",
                     "^velmora-render: cannot read 'gone.wav': no such file\n$"},
        CommandCase {"output folder missing", {"in.wav", "nowhere/out.wav"}, exitFailure, "^$",
                     "^velmora-render: cannot write 'nowhere/out.wav': its folder does not exist\n$"},
        CommandCase {"unwritable extension", {"in.wav", "out.m4a"}, exitUsage, "^$",
                     "^velmora-render: cannot write \".m4a\" files; the output's extension chooses its format, one of: "
                     "wav, .*flac"},
        CommandCase {"test-signal options with a file", {"--rate", "44100", "--seconds", "1", "in.wav", "out.wav"},
                     exitUsage, "^$",
                     "^velmora-render: --rate, --seconds apply to the built-in test signal only, not to the input "
                     "file 'in.wav'\n"},
        // The output's format: from its extension, its sample format from the input where it fits.
        CommandCase {"flac from the extension", {"in.wav", "out.flac"}, exitOk,
                     "output: +out.flac \\(FLAC \\(Free Lossless Audio Codec\\), Signed 16 bit PCM; 32-bit processing\\)\n", ""},
        CommandCase {"mp3 from the extension", {"in.wav", "OUT.MP3"}, exitOk,
                     "output: +OUT.MP3 \\(MPEG-1/2 Audio, MPEG Layer III;", ""},
        CommandCase {"vorbis input into a float wav", {"in.ogg", "out.wav"}, exitOk,
                     "output: +out.wav \\(WAV \\(Microsoft\\), 32 bit float; 32-bit processing\\)\n", ""},
        CommandCase {"existing output replaced with a word", {"in.wav", "old.wav"}, exitOk,
                     "output: +old.wav \\(WAV \\(Microsoft\\), Signed 16 bit PCM; 32-bit processing\\), replaced the "
                     "file that was there\n",
                     ""},
        CommandCase {"a device as output", {"in.wav", "/dev/null"}, exitOk,
                     "output: +/dev/null \\(WAV \\(Microsoft\\), Signed 16 bit PCM; 32-bit processing\\)\n", ""},
        CommandCase {"clipping output", {"--set", "Level=12", "in.wav", "out.wav"}, exitOk, "level out: +peak 5",
                     "^velmora-render: warning: the output clips: [0-9]+ samples beyond full scale \\(peak 5\\.[0-9]+ "
                     "dBFS\\) were limited to it; lower Level or a band gain\n$"},
        CommandCase {"non-finite input counted", {"nan.wav", "out.wav"}, exitOk,
                     "level in: +peak -6\\.0[0-9] dBFS, RMS -9\\.[0-9]+ dBFS\n",
                     "^velmora-render: warning: 1 input sample is not a finite number \\(NaN or infinite\\); the "
                     "plug-in gets the input as it is, and the input levels are over the finite samples\n"},
        CommandCase {"usage error", {"--bogus", "out.wav"}, exitUsage, "^$", "^velmora-render: unknown option --bogus\n"}),
    caseName);

// The help shows what each parameter starts with when the plug-in is created, and the registered
// default where that differs: a user who sets Band1_dB alone must see that the band is on.
TEST (RenderToolHelp, ShowsTheStartingValues)
{
    const fs::path folder = caseFolder ();
    ToolRun run = runTool (folder, {"--help"});
    EXPECT_EQ (run.exitCode, exitOk);
    for (const char* line : {"  Zoom +50% \\| 75% \\| 100% .* 200% +100% \\(registered default 50%\\)\n",
                             "  Output +dB +-12.00 \\.\\. 12.00 +-12.00 \\(registered default 0.00\\)\n",
                             "  Band1_In +Off \\| On +On \\(registered default Off\\)\n",
                             "  Band1_Hz +Hz +20 \\.\\. 41000 +80\n",
                             "  Band1_Q +Q +0.10 \\.\\. 25.60 +1.00 \\(registered default 1.41\\)\n",
                             "  Band1_Type +Bell \\| .* \\| High Pass +Bell\n",
                             "  Band1_Order +6 \\| 12 \\| 18 \\| 24 +12 \\(registered default 6\\)\n"})
        EXPECT_TRUE (std::regex_search (run.out, std::regex (line))) << line << "\nnot in:\n" << run.out;
}

// Every 16-bit sample is the float render's sample rounded to the nearest step: truncation
// would leave every sample up to one step low (on average half a step, a DC offset).
TEST (RenderToolIntegerOutput, IsTheFloatRenderRoundedToNearest)
{
    const fs::path folder = caseFolder ();
    const int64_t frames = 9600;
    writeSoundFile (folder / "in16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, frames, sines (0.25));
    writeSoundFile (folder / "in32.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, frames, sines (0.25));
    const std::vector<std::string> settings {"--set", "Band1_Hz=1000", "--set", "Band1_dB=5", "--set", "Band2_dB=-3"};
    for (const auto& [in, out] : {std::make_pair ("in16.wav", "out16.wav"), std::make_pair ("in32.wav", "out32.wav")})
    {
        auto args = settings;
        args.insert (args.end (), {in, out});
        ToolRun run = runTool (folder, args);
        ASSERT_EQ (run.exitCode, exitOk) << run.err;
    }

    SF_INFO info16 {}, info32 {};
    SNDFILE* file16 = sf_open ((folder / "out16.wav").c_str (), SFM_READ, &info16);
    SNDFILE* file32 = sf_open ((folder / "out32.wav").c_str (), SFM_READ, &info32);
    ASSERT_TRUE (file16 && file32);
    EXPECT_EQ (info16.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ (info32.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    ASSERT_EQ (info16.frames, frames);
    std::vector<short> steps (static_cast<size_t> (frames * 2));
    std::vector<float> floats (static_cast<size_t> (frames * 2));
    sf_readf_short (file16, steps.data (), frames);
    sf_readf_float (file32, floats.data (), frames);
    sf_close (file16);
    sf_close (file32);

    int64_t wrong = 0;
    double offset = 0;
    for (size_t i = 0; i < steps.size (); ++i)
    {
        const double exact = static_cast<double> (floats[i]) * 32768.0;
        wrong += steps[i] != static_cast<short> (std::round (exact));
        offset += steps[i] - exact;
    }
    EXPECT_EQ (wrong, 0) << "of " << steps.size () << " samples";
    EXPECT_LT (std::fabs (offset / static_cast<double> (steps.size ())), 0.05) << "mean error in steps";
}

// Ctrl+C or a kill half-way through a long render: the earlier output stays as it was, and no
// temporary file is left behind.
TEST (RenderToolInterrupted, LeavesTheEarlierOutputAndNoTemporaryFile)
{
    for (int signal : {SIGINT, SIGTERM})
    {
        SCOPED_TRACE (signal == SIGINT ? "SIGINT" : "SIGTERM");
        const fs::path folder = caseFolder ();
        writeSoundFile (folder / "old.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 100, [] (int64_t, int) { return 0.25; });
        const std::string old = fileBytes (folder / "old.wav");
        // A day of the test signal: far longer than the wait below.
        pid_t pid = startTool (folder, {"--quiet", "--rate", "8000", "--channels", "1", "--seconds", "86400", "old.wav"});
        ASSERT_GT (pid, 0);

        // Wait until the render is well under way: its output has grown past a few blocks.
        bool underWay = false;
        for (auto until = std::chrono::steady_clock::now () + std::chrono::seconds (60);
             !underWay && std::chrono::steady_clock::now () < until;)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
            for (const auto& entry : fs::directory_iterator (folder))
                if (entry.path ().filename () != "stdout.txt" && entry.path ().filename () != "stderr.txt")
                    underWay = underWay || (entry.path ().filename () == "old.wav" ? fileBytes (entry.path ()) != old
                                                                                   : fs::file_size (entry.path ()) > 65536);
        }
        kill (pid, underWay ? signal : SIGKILL);
        ToolRun run = finishTool (folder, pid);
        ASSERT_TRUE (underWay) << "the render did not get going";

        EXPECT_EQ (run.exitCode, exitFailure);
        EXPECT_EQ (run.err, "velmora-render: interrupted; 'old.wav' is left as it was\n");
        EXPECT_TRUE (fileBytes (folder / "old.wav") == old) << "the earlier output was changed";
        EXPECT_EQ (filesBesides (folder, {"old.wav"}), std::vector<std::string> ());
    }
}
