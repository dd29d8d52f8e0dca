// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/command_line.h"

#include <cstring>

#ifndef STAR_VERSION_STRING
#error "STAR_VERSION_STRING is defined by the top CMakeLists.txt"
#endif

namespace {

// The literals are joined at compile time, so STAR_VERSION_STRING has to be a quoted string.
const char kVersion[] = "star-angles " STAR_VERSION_STRING "\n";

const char kHelp[] =
    "使い方: star-angles [--help] [--version] [--help-page]\n"
    "\n"
    "多角形と角: 星形の五つの先端の角とその合計を調べる教材です。\n"
    "引数なしで起動すると、ウィンドウを開きます。\n"
    "\n"
    "  -h, --help   この説明を表示して終了します\n"
    "  --version    版を表示して終了します\n"
    "  --help-page  使い方のページだけを開きます (F1 でも開きます)\n"
    "\n"
    "そのほかの引数は無視されます。\n"
    "\n"
    "Usage: star-angles [--help] [--version] [--help-page]\n"
    "Opens the window of the star-angles applet; --help-page opens its help page\n"
    "alone (F1 in the window opens it too). Any other argument is ignored.\n"
    "\n"
    "Shortcuts: Ctrl+P 印刷 (print), Ctrl+Q 終了 (quit), F1 使い方 (help).\n";

// The answer is flushed here so that a full disk or a closed pipe shows in
// the exit status instead of being lost at exit.
int Answer(const char* text, std::FILE* out) {
    // A failed fputs skips the flush and already decides the status.
    const bool written = std::fputs(text, out) >= 0 && std::fflush(out) == 0;
    return written ? 0 : 1;
}

}  // namespace

// The first match answers and ends the scan: "--help --version" prints only the help. Matching is
// exact, so "--versions" is passed over.
int HandleInformationOptions(int argc, const char* const* argv, std::FILE* out) {
    // Starts past the program's name, and also stops at a null entry should argc be too large.
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--") == 0) break;
        if (std::strcmp(arg, "--version") == 0) return Answer(kVersion, out);
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)
            return Answer(kHelp, out);
    }
    return -1;
}

// Looks for its own option only: for "--help-page --version" it returns true, although
// HandleInformationOptions would print the version. A caller that wants those answers to win must
// ask that function first.
bool WantsHelpPageAlone(int argc, const char* const* argv) {
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--help-page") == 0) return true;
    }
    return false;
}
