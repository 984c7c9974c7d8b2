/*
 * Offers one drop-down list for each kind of image colour and one for the default BMP resolution,
 * and copies them to and from the settings block. The four format settings are stored as list
 * positions, the resolution as its number.
 */
#include "app/dlg_kankyo_image.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>

// The order of the entries is part of the stored format: PNG is 3 for mono_, 2 for grey_ and 1 for
// palette_. Inserting or reordering entries would change what saved settings mean.
CDlgKankyoImage::CDlgKankyoImage(QWidget* parent)
    : CKankyoPage(10121, parent),
      mono_(DropDownList(10130, {"無変換", "TIFF G3圧縮", "TIFF G4圧縮", "PNG"})),
      grey_(DropDownList(10131, {"無変換", "JPEG", "PNG"})),
      palette_(DropDownList(10132, {"無変換", "PNG"})),
      fullColour_(DropDownList(10133, {"無変換", "JPEG", "PNG"})),
      bmpResolution_(DropDownList(10134, {"100 DPI", "150 DPI", "200 DPI", "300 DPI", "400 DPI"})) {
    auto* conversion = new QGroupBox(QString::fromUtf8("画像形式の変換"), this);
    auto* formats = new QFormLayout(conversion);
    formats->addRow(QString::fromUtf8("白黒２値"), mono_);
    formats->addRow(QString::fromUtf8("グレースケール"), grey_);
    formats->addRow(QString::fromUtf8("カラー(256色以下)"), palette_);
    formats->addRow(QString::fromUtf8("カラー(16ビット以上)"), fullColour_);
    auto* layout = new QFormLayout(this);
    layout->addRow(conversion);
    layout->addRow(QString::fromUtf8("BMPファイルのデフォルト解像度"), bmpResolution_);
}

void CDlgKankyoImage::Load(const SettingsBlock& values) {
    mono_->setCurrentIndex(values.KankyoAutoCmp1);
    grey_->setCurrentIndex(values.KankyoAutoCmp2);
    palette_->setCurrentIndex(values.KankyoAutoCmp3);
    fullColour_->setCurrentIndex(values.KankyoAutoCmp4);
    // 200 finds "200 DPI". A value such as 250 finds nothing, and index -1 leaves the list without
    // a choice.
    bmpResolution_->setCurrentIndex(
        bmpResolution_->findText(QString::number(values.KankyoBmpRes), Qt::MatchStartsWith));
}

void CDlgKankyoImage::Store(SettingsBlock& values) const {
    values.KankyoAutoCmp1 = mono_->currentIndex();
    values.KankyoAutoCmp2 = grey_->currentIndex();
    values.KankyoAutoCmp3 = palette_->currentIndex();
    values.KankyoAutoCmp4 = fullColour_->currentIndex();
    // A resolution that no line offers stays as it was while no line is
    // chosen.
    if (bmpResolution_->currentIndex() >= 0) {
        // Takes the text before the first space, "300 DPI" giving 300, so each entry must begin
        // with its number and a space.
        values.KankyoBmpRes = bmpResolution_->currentText().section(' ', 0, 0).toInt();
    }
}
