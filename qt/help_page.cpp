// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/help_page.h"

#include <filesystem>
#include <system_error>

#if !defined(STAR_HELP_DIR) || !defined(STAR_HELP_DIR_FROM_BINDIR)
#error "STAR_HELP_DIR and STAR_HELP_DIR_FROM_BINDIR are defined by packaging/packaging.cmake"
#endif

namespace fs = std::filesystem;

std::vector<std::string> HelpFolderCandidates(const std::string& programDir) {
    const fs::path program(programDir);
    // Normalising is purely textual: "/opt/x/bin" joined with "../share/help" becomes
    // "/opt/x/share/help" without touching the disk, so a candidate need not exist.
    return {(program / "help").lexically_normal().string(),
            (program / STAR_HELP_DIR_FROM_BINDIR).lexically_normal().string(),
            fs::path(STAR_HELP_DIR).lexically_normal().string()};
}

std::string FindHelpPage(const std::string& programDir) {
    for (const std::string& folder : HelpFolderCandidates(programDir)) {
        const fs::path page = fs::path(folder) / "ja.html";
        // With an error code passed, a missing or unreadable folder yields false instead of
        // throwing, so the search goes on to the next candidate.
        std::error_code error;
        if (fs::is_regular_file(page, error)) return page.string();
    }
    return {};
}
