/*
 * Ties the import progress dialog's window to this object's life, creating it in the constructor
 * and destroying it in the destructor, and converts the import's UTF-8 texts to QString on the
 * way.
 */
#include "app/import_progress_window.h"

ImportProgressWindow::ImportProgressWindow(QWidget* owner) : dialog_(owner) {
    dialog_.Create(owner);
}

ImportProgressWindow::~ImportProgressWindow() {
    dialog_.DestroyWindow();
}

void ImportProgressWindow::SetFileName(const std::string& name) {
    dialog_.SetFileName(QString::fromStdString(name));
}

void ImportProgressWindow::SetFileNameStep(const std::string& step) {
    dialog_.SetFileNameStep(QString::fromStdString(step));
}

void ImportProgressWindow::SetFileNameStatus(const std::string& status) {
    dialog_.SetFileNameStatus(QString::fromStdString(status));
}
