// The real dialogs and the system's default printer. (Being written.)
#include "output/print_services.h"

QString SystemPrintServices::AskName(QWidget*, const QString&, const QString&) { return {}; }
bool SystemPrintServices::HasDefaultPrinter() { return false; }
bool SystemPrintServices::PrintOnDefaultPrinter(const std::function<void(QPagedPaintDevice&)>&, QString*) {
    return false;
}
QString SystemPrintServices::AskPdfPath(QWidget*, const QString&) { return {}; }
bool SystemPrintServices::PrintToPdf(const QString&, const std::function<void(QPagedPaintDevice&)>&, QString*) {
    return false;
}
void SystemPrintServices::ShowMessage(QWidget*, const QString&, const QString&) {}
bool SystemPrintServices::AskYesNo(QWidget*, const QString&, const QString&) { return false; }
