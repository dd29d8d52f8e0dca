// SPDX-License-Identifier: GPL-3.0-or-later
// The print module: Qt Print Support and CUPS are loaded at the first print
// and not before; a module that is missing or cannot be used makes the
// print fail with the reason, shown to the pupil with the offer of a PDF,
// and never counts as printed.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "support/fake_print_services.h"
#include "qt/print/print_services.h"
#include "qt/print/system_printer.h"
#include "qt/form_window.h"

namespace {

bool Mapped(const QString& fileName) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return QString::fromLocal8Bit(maps.readAll()).contains(QLatin1Char('/') + fileName);
}

const QString kModule = QString::fromLatin1(kPrintModuleFileName);
const QString kPrintSupport = QStringLiteral("libQt6PrintSupport.so");
const QString kCups = QStringLiteral("libcups.so");
// A Qt plugin of another kind, which no test here loads otherwise.
const QString kOtherPlugin = QStringLiteral("libqminimal.so");

// The real dialogs' seam with scripted answers, and the real printer side
// looking for its module in `folders`.
class ScriptedDialogsSystemPrinter : public FakePrintServices {
public:
    explicit ScriptedDialogsSystemPrinter(const QStringList& folders) : system_(folders) {}
    void StartPrint(const QString& jobName, const PagePainter& paint,
                    PrintNotices notices) override {
        system_.StartPrint(jobName, paint, std::move(notices));
    }

private:
    SystemPrintServices system_;
};

}  // namespace

class TestPrintModule : public QObject {
    Q_OBJECT
    QTemporaryDir noPrintSystem_;
    QTemporaryDir folders_;

    QString Folder(const QString& name) const { return folders_.filePath(name); }

private slots:
    void initTestCase();
    // First: nothing before it may have printed.
    void printSupportLoadsAtFirstPrint();
    void unusableModuleFailsThePrint_data();
    void unusableModuleFailsThePrint();
    void brokenCopyDoesNotHideTheModuleInALaterFolder();
    void printWithoutModuleIsReportedAndOffersPdf();
    void serverFaultsAreToldApart_data();
    void serverFaultsAreToldApart();
};

void TestPrintModule::initTestCase() {
    // No print system for this process: CUPS is looked for at a socket that
    // does not exist, whatever the machine has.
    QVERIFY(noPrintSystem_.isValid());
    qputenv("CUPS_SERVER", QFile::encodeName(noPrintSystem_.filePath(QStringLiteral("cups.sock"))));

    // The folders the module is looked for in, by case.
    QVERIFY(folders_.isValid());
    QVERIFY(QDir().mkpath(Folder(QStringLiteral("empty"))));
    QVERIFY(QDir().mkpath(Folder(QStringLiteral("not-a-library"))));
    QFile junk(QDir(Folder(QStringLiteral("not-a-library"))).filePath(kModule));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a shared object\n");
    junk.close();
    // A real library, already loaded, that has no printer in it.
    QVERIFY(QDir().mkpath(Folder(QStringLiteral("other-library"))));
    Dl_info qtCore{};
    QVERIFY(dladdr(reinterpret_cast<void*>(&qVersion), &qtCore) != 0);
    QVERIFY(QFile::link(QFile::decodeName(qtCore.dli_fname),
                        QDir(Folder(QStringLiteral("other-library"))).filePath(kModule)));
    // A real Qt plugin, of another kind than the printer's.
    const QString otherPlugin = QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath))
                                    .filePath(QStringLiteral("platforms/") + kOtherPlugin);
    QVERIFY2(QFileInfo::exists(otherPlugin), qPrintable(otherPlugin));
    QVERIFY(QDir().mkpath(Folder(QStringLiteral("other-plugin"))));
    QVERIFY(QFile::link(otherPlugin, QDir(Folder(QStringLiteral("other-plugin"))).filePath(kModule)));
}

void TestPrintModule::printSupportLoadsAtFirstPrint() {
    QVERIFY(!Mapped(kPrintSupport));
    QVERIFY(!Mapped(kCups));
    FormWindow form;  // the real services, as at start-up
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY2(!Mapped(kPrintSupport), "Qt Print Support is loaded before any print");
    QVERIFY2(!Mapped(kCups), "CUPS is loaded before any print");
    QVERIFY(!Mapped(kModule));

    // The module, found beside this program, answers: there is no print
    // server.
    const PrintOutcome outcome = PrintAndWait(form.printServices(), [](QPainter&, const QRect&) {});
    QVERIFY(Mapped(kModule));
    QVERIFY(Mapped(kPrintSupport));
    QVERIFY(Mapped(kCups));
    QCOMPARE(int(outcome.fault), int(PrintFault::NoServer));
}

void TestPrintModule::unusableModuleFailsThePrint_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("reason");
    // A library the refusal must not have loaded, if any.
    QTest::addColumn<QString>("notLoaded");
    QTest::newRow("no module anywhere")
        << QStringList{Folder(QStringLiteral("missing")), Folder(QStringLiteral("empty"))}
        << kModule + QStringLiteral(" が見つかりません") << QString();
    QTest::newRow("a file that is no library")
        << QStringList{Folder(QStringLiteral("not-a-library"))}
        << QDir(Folder(QStringLiteral("not-a-library"))).filePath(kModule) << QString();
    QTest::newRow("a library without the printer")
        << QStringList{Folder(QStringLiteral("other-library"))}
        << QStringLiteral("は印刷の機能ではありません") << QString();
    QTest::newRow("a Qt plugin of another kind")
        << QStringList{Folder(QStringLiteral("other-plugin"))}
        << QDir(Folder(QStringLiteral("other-plugin"))).filePath(kModule) +
               QStringLiteral(" は印刷の機能ではありません")
        << kOtherPlugin;
}

void TestPrintModule::unusableModuleFailsThePrint() {
    QFETCH(QStringList, folders);
    QFETCH(QString, reason);
    QFETCH(QString, notLoaded);
    SystemPrintServices services(folders);
    // The print says why it cannot be made.
    bool painted = false;
    const PrintOutcome outcome =
        PrintAndWait(services, [&](QPainter&, const QRect&) { painted = true; });
    QVERIFY(!painted);
    QCOMPARE(int(outcome.fault), int(PrintFault::Other));
    const QString error = QString::fromStdString(outcome.reason);
    QVERIFY2(error.startsWith(QStringLiteral("印刷の機能を読み込めませんでした。\n（")),
             qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    if (!notLoaded.isEmpty()) QVERIFY2(!Mapped(notLoaded), qPrintable(notLoaded + " was loaded"));
}

void TestPrintModule::brokenCopyDoesNotHideTheModuleInALaterFolder() {
    SystemPrintServices services(QStringList{Folder(QStringLiteral("not-a-library")),
                                             Folder(QStringLiteral("other-library")),
                                             Folder(QStringLiteral("other-plugin")),
                                             QCoreApplication::applicationDirPath()});
    // The module's answer: no print server here.
    const PrintOutcome outcome = PrintAndWait(services, [](QPainter&, const QRect&) {});
    QCOMPARE(int(outcome.fault), int(PrintFault::NoServer));
}

void TestPrintModule::printWithoutModuleIsReportedAndOffersPdf() {
    QTemporaryDir saveIn;
    QVERIFY(saveIn.isValid());
    auto services = std::make_unique<ScriptedDialogsSystemPrinter>(
        QStringList{Folder(QStringLiteral("empty"))});
    ScriptedDialogsSystemPrinter* seen = services.get();
    seen->names = QStringList{QStringLiteral("Taro")};
    seen->answerYes = true;
    seen->pdfPath = saveIn.filePath(QStringLiteral("page.pdf"));
    FormWindow form(std::move(services));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    form.form.Command6_Click();

    QCOMPARE(seen->questions,
             QStringList{QStringLiteral("印刷できません\n印刷できませんでした。\n"
                                        "印刷の機能を読み込めませんでした。\n（") +
                         kModule +
                         QStringLiteral(" が見つかりません）\n\n"
                                        "代わりに PDF ファイルとして保存しますか？")});
    QCOMPARE(seen->writtenPdfs, QStringList{seen->pdfPath});
    QCOMPARE(ReadPdfInfo(seen->pdfPath).pages, 1);
    QVERIFY(seen->messages.isEmpty());
}

void TestPrintModule::serverFaultsAreToldApart_data() {
    QTest::addColumn<QString>("server");  // "silent", "closed" or a socket path
    QTest::addColumn<int>("fault");
    QTest::newRow("nothing at the socket") << noPrintSystem_.filePath(QStringLiteral("cups.sock"))
                                           << int(PrintFault::NoServer);
    QTest::newRow("a closed port") << QStringLiteral("closed") << int(PrintFault::NoServer);
    QTest::newRow("a server that never answers") << QStringLiteral("silent")
                                                 << int(PrintFault::ServerSilent);
}

// The real module against a print server on 127.0.0.1 that takes the
// connection and never answers (a socket that listens and is never read:
// the system completes the connection for it), or a port just given back.
// The window's thread runs all the while.
void TestPrintModule::serverFaultsAreToldApart() {
    QFETCH(QString, server);
    QFETCH(int, fault);
    int listener = -1;
    if (server == QLatin1String("silent") || server == QLatin1String("closed")) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(listener >= 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        QVERIFY(bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0);
        QVERIFY(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
        QVERIFY(listen(listener, 16) == 0);
        server = QStringLiteral("127.0.0.1:%1").arg(ntohs(address.sin_port));
        if (fault == int(PrintFault::NoServer)) {
            close(listener);
            listener = -1;
        }
    }
    const QByteArray before = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QFile::encodeName(server));
    SystemPrintServices services;
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(50);
    bool painted = false;
    const PrintOutcome outcome =
        PrintAndWait(services, [&](QPainter&, const QRect&) { painted = true; }, 30);
    qputenv("CUPS_SERVER", before);
    if (listener >= 0) close(listener);
    QCOMPARE(int(outcome.fault), fault);
    QVERIFY(!painted);
    QCOMPARE(QString::fromStdString(outcome.server).section(QLatin1Char(':'), 0, 0),
             server.section(QLatin1Char(':'), 0, 0));
    // The window's thread went on while the print system was asked.
    if (fault == int(PrintFault::ServerSilent)) QVERIFY2(ticks > 10, qPrintable(QString::number(ticks)));
}

QTEST_MAIN(TestPrintModule)
#include "tst_print_module.moc"
