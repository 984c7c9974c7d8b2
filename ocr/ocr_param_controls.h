// The controls both OCR parameter dialogs share: region kind, language,
// layout, the six character kinds, line breaks, blanks and half-width
// output, with the rules that enable them. The dialog that holds them loads
// its parameters into them and reads them back.
#pragma once

#include <QWidget>

#include "ocr/ocr_params.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;

namespace ocr {

class OcrParamControls final : public QWidget {
public:
    struct Choice {
        const char* id;  // the button's object name
        const char* text;
    };

    explicit OcrParamControls(QWidget* parent);

    // Adds a group box titled `title` after the others, with one radio button
    // per choice, whose ids in the group are the values 0, 1, ...
    QButtonGroup* AddChoice(const char* title, std::initializer_list<Choice> choices);
    // Checks the button of `value`, the first one for a value not offered.
    static void Check(QButtonGroup& group, int value);
    // The value of the checked button, 0 when none is.
    static int Checked(const QButtonGroup& group);

    // Shows `params` (CharAttr's bits tick the kind boxes) and applies the
    // control states.
    void Show(const OcrParams& params);
    // The parameters the controls hold, CharAttr built from the kind boxes.
    OcrParams Read() const;

    // The layout list for the language chosen (keeping its entry where it is
    // still offered, else 自動判別); the kinds and half-width choice only for
    // Japanese; the blank choice only for Japanese with a break after every
    // line.
    void ApplyStates();

    // True, after the message "認識字種が一つも設定されていません。", when
    // `params` are Japanese with no kind ticked (English takes no kind as
    // every kind).
    static bool RefuseNoCharKind(const OcrParams& params);

private:
    // Puts the next group box in its place of the grid.
    void Place(QWidget* box);

    QGridLayout* grid_;
    int placed_ = 0;
    QButtonGroup* form_;
    QButtonGroup* language_;
    QButtonGroup* insertCR_;
    QButtonGroup* blanks_;
    QButtonGroup* hankaku_;
    QComboBox* layout_;
    QCheckBox* kinds_[6];
};

}  // namespace ocr
