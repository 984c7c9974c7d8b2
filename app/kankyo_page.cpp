/*
 * Helpers that build a settings page's controls and move their values to and from plain integers.
 * The page is the parent of what they make, so Qt deletes the controls with it. Texts are read as
 * UTF-8, and each check box, radio button and list gets its control id.
 */
#include "app/kankyo_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QRadioButton>

#include "app/control_id.h"

CKankyoPage::CKankyoPage(int dialogId, QWidget* parent) : QWidget(parent) {
    setProperty("dialogId", dialogId);
}

QCheckBox* CKankyoPage::CheckBox(int id, const char* text) {
    return WithControlId(new QCheckBox(QString::fromUtf8(text), this), id);
}

// The layout is installed on the new group box, which owns it; the returned reference must not
// outlive the box.
QLayout& CKankyoPage::Group(QLayout& page, const char* label) {
    auto* frame = new QGroupBox(QString::fromUtf8(label), this);
    page.addWidget(frame);
    return *new QHBoxLayout(frame);
}

QButtonGroup* CKankyoPage::RadioGroup(QLayout& layout,
                                      std::initializer_list<std::pair<int, const char*>> buttons) {
    auto* group = new QButtonGroup(this);
    int index = 0;
    for (const auto& [id, text] : buttons) {
        auto* button = WithControlId(new QRadioButton(QString::fromUtf8(text), this), id);
        // The group's id is the button's place in the list, not its control id: the third button
        // is 2. SetRadio and RadioOf work with this number, so reordering the list changes what a
        // stored value means.
        group->addButton(button, index++);
        layout.addWidget(button);
    }
    return group;
}

QComboBox* CKankyoPage::DropDownList(int id, std::initializer_list<const char*> lines) {
    auto* list = WithControlId(new QComboBox(this), id);
    for (const char* line : lines)
        list->addItem(QString::fromUtf8(line));
    return list;
}

// Any nonzero value checks the box, so 5 reads back from CheckedOf as 1.
void CKankyoPage::SetChecked(QCheckBox* box, int value) {
    box->setChecked(value != 0);
}

int CKankyoPage::CheckedOf(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

void CKankyoPage::SetRadio(QButtonGroup* group, int index) {
    // An index without a button, such as -1, gives null here and leads to clearing the whole
    // group.
    if (QAbstractButton* button = group->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; none is wanted here.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    // Restored so that a later click again unchecks the other buttons.
    group->setExclusive(true);
}

// Gives -1 when no button is checked, which SetRadio turns back into an empty group.
int CKankyoPage::RadioOf(const QButtonGroup* group) {
    return group->checkedId();
}
