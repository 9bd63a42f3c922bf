#pragma once
// Exit codes of both command-line tools (velmora-render and velmora-editor).

namespace vmeqtools {

/// Done.
constexpr int exitOk = 0;
/// Failed: a file, the plug-in, an interruption.
constexpr int exitFailure = 1;
/// The command line was wrong; the usage is printed for these only.
constexpr int exitUsage = 2;

} // namespace vmeqtools
