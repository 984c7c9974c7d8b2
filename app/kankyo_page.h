// A page of the settings sheet. It shows the settings it carries when it is
// first shown, is checked when the user leaves it or presses OK, and puts
// its settings back into the sheet's values when the sheet ends with OK (a
// page never shown leaves them as they were). The helpers make and read
// its check boxes, radio groups and lists the way every page does.
#pragma once

#include <QWidget>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/core/settings_block.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLayout;

class CKankyoPage : public QWidget {
    Q_OBJECT

public:
    CKankyoPage(int dialogId, QWidget* parent);

    virtual void Load(const SettingsBlock& values) = 0;
    // False (the user told) when the page may not be left as it is.
    virtual bool Validate() { return true; }
    virtual void Store(SettingsBlock& values) const = 0;

protected:
    QCheckBox* CheckBox(int id, const char* text);
    // A frame captioned `label` added to `page`; the layout of its inside,
    // which places its controls in a row.
    QLayout& Group(QLayout& page, const char* label);
    // Radio buttons, numbered from 0 in the order given, added to `layout`.
    QButtonGroup* RadioGroup(QLayout& layout,
                             std::initializer_list<std::pair<int, const char*>> buttons);
    QComboBox* DropDownList(int id, std::initializer_list<const char*> lines);

    static void SetChecked(QCheckBox* box, int value);
    static int CheckedOf(const QCheckBox* box);
    // The button of `index` checked; none for an index outside the group.
    static void SetRadio(QButtonGroup* group, int index);
    // The checked button's index; -1 when none is checked.
    static int RadioOf(const QButtonGroup* group);
};
