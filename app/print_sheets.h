// The sheets of one print job on a printer: the job begins with its first
// sheet, so that a walk that draws nothing prints nothing, and each later
// sheet starts a new page. The job ends when the object goes.
#pragma once

#include <QPainter>

class QPrinter;

class PrintSheets {
public:
    explicit PrintSheets(QPrinter& printer) : printer_(printer) {}
    ~PrintSheets();
    PrintSheets(const PrintSheets&) = delete;
    PrintSheets& operator=(const PrintSheets&) = delete;

    QPrinter& Printer() { return printer_; }
    // Starts the next sheet; false when the printer cannot print, which
    // ends the job.
    bool Next();
    // The painter of the sheet started last.
    QPainter& Painter() { return painter_; }
    // The printer could not print: nothing more can be drawn.
    bool Failed() const { return failed_; }

private:
    QPrinter& printer_;
    QPainter painter_;
    bool failed_ = false;
};
