// SPDX-License-Identifier: GPL-3.0-or-later
// The window's prints: each page as the window showed when its name was
// given, handed to the default printer in turn while the window goes on
// answering; a print that does not reach the printer is told with the
// offer of a PDF, and a job that stops, is held or fails afterwards is told
// once.
#pragma once

#include <QImage>
#include <QString>
#include <map>

#include "output/print_desk.h"

class FormWindow;

class PrintQueue {
public:
    explicit PrintQueue(FormWindow& window);

    // A print step of the window (see PrintDesk::Step).
    PrintDesk::Step Step() { return PrintDesk::Step(desk_); }
    PrintDesk& desk() { return desk_; }
    // Landscape, the window printed on the page, the job ended: the page is
    // the window as it shows now; it goes to the printer in its turn.
    void Print(const QString& name);

private:
    struct Page {
        QString name;
        QImage image;
    };

    void Start(int print);
    void Tell(int print, const PrintNotice& notice);
    void OfferPdf(const Page& page, const QString& reason);

    FormWindow& window_;
    PrintDesk desk_;
    int last_ = 0;
    std::map<int, Page> pages_;  // until their outcome
};
