// SPDX-License-Identifier: GPL-3.0-or-later
// Where the help page lies. It is installed with the program (share/
// star-angles/help), and a build tree keeps it in help/ beside the program.
// Plain C++: the window only shows what this finds.
#pragma once

#include <string>
#include <vector>

// The folders that may hold the help page, in the order they are tried:
// beside the program (a build tree), then the installed folder seen from the
// program's folder (a package installs under another prefix than the one
// the build was configured with), then the installed folder itself.
std::vector<std::string> HelpFolderCandidates(const std::string& programDir);

// The Japanese page (ja.html; it links to the English en.html) in the first
// candidate folder that has it, or "" when none has.
std::string FindHelpPage(const std::string& programDir);
