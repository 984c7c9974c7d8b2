/*
 * Begins the job on the first Next and a new page on later ones; one failure is final.
 */
#include "app/print_sheets.h"

#include <QPrinter>

PrintSheets::~PrintSheets() {
    if (painter_.isActive()) painter_.end();
}

bool PrintSheets::Next() {
    if (failed_) return false;
    const bool started = painter_.isActive() ? printer_.newPage() : painter_.begin(&printer_);
    failed_ = !started;
    return started;
}
