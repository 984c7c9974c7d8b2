/*
 * Makes a new search sheet for each request, owned by the caller, and runs the print extension
 * dialog modally, where cancelling gives nullopt rather than an empty string.
 */
#include "app/search_sheet_service.h"

#include "app/search_dlg.h"
#include "search_pages/dlg_extension.h"

std::unique_ptr<SearchSheet> SearchSheetService::CreateSheet(const SearchSheetFrame& frame) {
    return std::make_unique<CSearchDlg>(frame);
}

std::optional<std::string> SearchSheetService::ChoosePrintExtensions(
    QWidget& parent, const std::string& extensions) {
    CDlgExtension dialog(CDlgExtension::kPrintMode, QString::fromStdString(extensions), &parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.List().toStdString();
}
