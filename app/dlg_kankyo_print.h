// CDlgKankyoPrint: the settings sheet's page "印刷": turning images that do
// not fit the paper, the margins, and which files are printed (images, and
// files of the listed extensions, which the search's extension dialog helps
// to choose when the search is there).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/kankyo_page.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class CDlgKankyoPrint final : public CKankyoPage {
    Q_OBJECT

public:
    // Opens the extension dialog on a comma list; the chosen list, or
    // nothing when the user cancels.
    using ExtensionChooser =
        std::function<std::optional<std::string>(QWidget& parent, const std::string& extensions)>;

    // Without a chooser the browse button stays disabled.
    explicit CDlgKankyoPrint(ExtensionChooser chooser, QWidget* parent = nullptr);

    void Load(const SettingsBlock& values) override;
    bool Validate() override;
    void Store(SettingsBlock& values) const override;

private:
    void EnableExtensions();
    void OnBrowse();

    ExtensionChooser chooser_;
    QCheckBox* rotate_;
    QLineEdit* spaceX_;
    QLineEdit* spaceY_;
    QCheckBox* image_;
    QCheckBox* userSelect_;
    QLineEdit* extensions_;
    QPushButton* browse_;
};
