// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/graphical_session.h"

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kNoGraphicalSession[] =
    "star-angles: 画面がありません。デスクトップにログインし、メニューの「多角形と角」"
    "から起動してください。 / No graphical session: log in to a desktop and start "
    "\"Angles of a Star\" from its menu (or run star-angles in a terminal there).\n";

bool Named(const char* value) { return value != nullptr && value[0] != '\0'; }

// The platforms the toolkit tries, from QT_QPA_PLATFORM ("wayland;xcb",
// "xcb:option=value"); by default Wayland and X.
std::vector<std::string> Platforms(const char* qpa) {
    if (!Named(qpa)) return {"wayland", "xcb"};
    std::vector<std::string> platforms;
    std::string rest(qpa);
    for (std::size_t start = 0; start <= rest.size();) {
        const std::size_t end = std::min(rest.find(';', start), rest.size());
        std::string entry = rest.substr(start, end - start);
        entry = entry.substr(0, entry.find(':'));
        if (!entry.empty()) platforms.push_back(entry);
        start = end + 1;
    }
    return platforms;
}

}  // namespace

bool GraphicalSessionMissing(const std::function<const char*(const char*)>& getenv) {
    for (const std::string& platform : Platforms(getenv("QT_QPA_PLATFORM"))) {
        if (platform == "xcb") {
            if (Named(getenv("DISPLAY"))) return false;
        } else if (platform.compare(0, 7, "wayland") == 0) {
            // Without WAYLAND_DISPLAY a Wayland session's compositor is
            // still found at its default socket.
            const char* session = getenv("XDG_SESSION_TYPE");
            if (Named(getenv("WAYLAND_DISPLAY")) || (session && std::strcmp(session, "wayland") == 0))
                return false;
        } else {
            return false;  // offscreen, a frame buffer, VNC: the toolkit decides
        }
    }
    return true;
}

int ReportNoGraphicalSession(std::FILE* err) {
    std::fputs(kNoGraphicalSession, err);
    std::fflush(err);
    return kNoGraphicalSessionStatus;
}

// ---- while the toolkit starts ----

namespace {

// Qt's message handler is a plain function: it reaches the active guard's
// held messages through this, which is set only while a guard is active.
std::vector<std::string>* heldMessages = nullptr;

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        // The toolkit found no screen it could use; it would abort next.
        ReportNoGraphicalSession(stderr);
        std::_Exit(kNoGraphicalSessionStatus);
    }
    if (heldMessages) heldMessages->push_back(qFormatLogMessage(type, context, message).toStdString());
}

}  // namespace

ScreenStartGuard::ScreenStartGuard() {
    heldMessages = &held_;
    qInstallMessageHandler(HoldOrEnd);
}

ScreenStartGuard::~ScreenStartGuard() { Started(); }

void ScreenStartGuard::Started() {
    if (!active_) return;
    active_ = false;
    qInstallMessageHandler(nullptr);
    heldMessages = nullptr;
    for (const std::string& message : held_) std::fprintf(stderr, "%s\n", message.c_str());
    held_.clear();
}
