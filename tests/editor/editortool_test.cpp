// velmora-editor's command line as a user meets it: --help and -h print the usage and succeed, a
// bad command line exits 2 with the usage, any other failure exits 1 with a plain message.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

struct ToolRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string contentsOf (const std::string& path)
{
    std::ifstream file (path);
    std::stringstream text;
    text << file.rdbuf ();
    return text.str ();
}

ToolRun runTool (const std::string& arguments)
{
    const std::string stem = std::string (VMEQ_TEST_OUTPUT_DIR) + "/editortool-" + std::to_string (getpid ());
    // No display: nothing here may need a window.
    const std::string command = "env -u DISPLAY '" + std::string (VMEQ_EDITOR_TOOL) + "' " + arguments + " > " + stem +
                                ".out 2> " + stem + ".err < /dev/null";
    ToolRun run;
    const int status = std::system (command.c_str ());
    if (status != -1 && WIFEXITED (status))
        run.exitCode = WEXITSTATUS (status);
    run.out = contentsOf (stem + ".out");
    run.err = contentsOf (stem + ".err");
    std::remove ((stem + ".out").c_str ());
    std::remove ((stem + ".err").c_str ());
    return run;
}

bool contains (const std::string& text, const std::string& part) { return text.find (part) != std::string::npos; }

TEST (EditorTool, HelpPrintsTheUsageAndSucceeds)
{
    for (const char* option : {"--help", "-h", "--ardour --help"})
    {
        const ToolRun run = runTool (option);
        EXPECT_EQ (run.exitCode, 0) << option;
        EXPECT_TRUE (contains (run.out, "usage: velmora-editor")) << option;
        EXPECT_TRUE (contains (run.out, "--screenshot")) << option;
        EXPECT_TRUE (contains (run.out, "Exit codes: 0")) << option;
        EXPECT_EQ (run.err, "") << option;
    }
}

TEST (EditorTool, ExitCodesSayWhetherTheCommandLineOrTheRunFailed)
{
    struct Case
    {
        const char* arguments;
        int exitCode;
        const char* message;
        bool usage;
    };
    const Case cases[] = {
        {"--bogus", 2, "unknown argument --bogus", true},
        {"--blocks 0", 2, "--blocks takes a count", true},
        {"--screenshot", 2, "--screenshot needs a value", true},
        {"--set Band3_dB", 2, "--set takes TITLE=TEXT", true},
        {"--bundle /nonexistent/Nothing.vst3", 1, "velmora-editor: ", false},
        // Values are read as velmora-render reads them: a misread value is a bad command line.
        {"--set Nonsense=1", 2, "Nonsense", false},
        {"--set Band1_dB=6,5", 2, "Band1_dB takes a number from -12.00 to 12.00 dB", false},
    };
    for (const auto& c : cases)
    {
        const ToolRun run = runTool (c.arguments);
        EXPECT_EQ (run.exitCode, c.exitCode) << c.arguments << ": " << run.err;
        EXPECT_TRUE (contains (run.err, c.message)) << c.arguments << ": " << run.err;
        EXPECT_EQ (contains (run.err, "usage:"), c.usage) << c.arguments << ": " << run.err;
        EXPECT_EQ (run.out, "") << c.arguments;
    }
}

} // namespace
