/*
 * Keeps a list of named scan conditions in step with the records of a file. Each row carries the
 * slot number of its record, by which overwriting, deleting and recalling find it, and a row
 * changes only once the file has accepted the change. Adding builds a record from current_, the
 * conditions last handed in, and the host's tracker rectangle. Recalling goes the other way,
 * through PlanRecall into current_, the host's panel and the density pairs of the test state. The
 * file is opened in the constructor and used until CloseFile.
 */
#include "scanfront/scan_register_dlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/prompter.h"
#include "scanfront/scan_page_controls.h"
#include "scanfront/scan_texts.h"
#include "twainport/scanner_settings_folder.h"

namespace scanfront {
namespace {

constexpr const char* kEnterNameText = "登録名称を入力してください";
constexpr const char* kOverwriteText = "登録名称は既に存在します、上書きしますか？";
constexpr const char* kOverwriteCaption = "追加の確認";
constexpr const char* kSelectRowText = "リスト中にﾚｺｰﾄﾞを選択してください";
constexpr const char* kDeleteText = "選択した保存名称を削除してもよろしいですか？";
constexpr const char* kDeleteCaption = "削除の確認";

// The slot of a row's record.
constexpr int kSlotRole = Qt::UserRole;

QLabel* MakeValue(int id, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(PageControlName(id));
    return label;
}

// Every answer other than Ok counts as a refusal.
bool Confirmed(const char* text, const char* caption) {
    return platform::CurrentPrompter().ask(
               {text, caption, platform::PromptIcon::Warning}, platform::PromptButtons::OkCancel,
               platform::PromptAnswer::Ok) == platform::PromptAnswer::Ok;
}

}  // namespace

std::string CScanRegisterDlg::DefaultPath() {
    return twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::RegParam).value_or("");
}

CScanRegisterDlg::CScanRegisterDlg(ScanPageHost& host, twainport::TwainTestState& state,
                                   QWidget* parent, const std::string& path)
    : QWidget(parent),
      host_(host),
      state_(state),
      name_(new QLineEdit(this)),
      saveArea_(new QCheckBox(QString::fromUtf8("ｽｷｬﾝ範囲も保存"), this)),
      add_(MakePageButton("追加", 1052, this)),
      delete_(MakePageButton("削除", 1053, this)),
      recall_(MakePageButton("呼び出し", 1054, this)),
      list_(new QTreeWidget(this)),
      resolution_(MakeValue(1057, this)),
      density_(MakeValue(1058, this)),
      feeder_(MakeValue(1059, this)),
      method_(MakeValue(1062, this)) {
    setObjectName(QStringLiteral("ScanRegisterDlg"));
    name_->setObjectName(PageControlName(1056));
    saveArea_->setObjectName(PageControlName(1060));
    list_->setObjectName(PageControlName(1051));

    auto* group = new QGroupBox(QString::fromUtf8("今現在のｽｷｬﾝ条件"), this);
    auto* groupLayout = new QGridLayout(group);
    const std::array<std::pair<const char*, QLabel*>, 4> values{{
        {"解像度", resolution_},
        {"濃度", density_},
        {"ADF", feeder_},
        {"方式", method_},
    }};
    for (size_t i = 0; i < values.size(); ++i) {
        groupLayout->addWidget(new QLabel(QString::fromUtf8(values[i].first), group),
                               static_cast<int>(i), 0);
        groupLayout->addWidget(values[i].second, static_cast<int>(i), 1);
    }

    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setColumnCount(kSavedListColumns);
    list_->header()->setSectionsClickable(false);
    QStringList titles;
    // Column widths are given in digits so that they follow the font: 10 digits at 7 pixels each
    // make a column of 70 pixels.
    const int digit = list_->fontMetrics().horizontalAdvance(QLatin1Char('8'));
    for (size_t i = 0; i < kSavedListColumnTitles.size(); ++i) {
        titles << QString::fromUtf8(kSavedListColumnTitles[i].title);
        list_->setColumnWidth(static_cast<int>(i), kSavedListColumnTitles[i].widthInDigits * digit);
    }
    list_->setHeaderLabels(titles);

    auto* layout = new QGridLayout(this);
    layout->addWidget(group, 0, 0, 1, 3);
    layout->addWidget(new QLabel(QString::fromUtf8("保存名称"), this), 1, 0);
    layout->addWidget(name_, 1, 1, 1, 2);
    layout->addWidget(saveArea_, 2, 0, 1, 3);
    layout->addWidget(add_, 3, 0);
    layout->addWidget(delete_, 3, 1);
    layout->addWidget(recall_, 3, 2);
    layout->addWidget(list_, 4, 0, 1, 3);

    // Focus events go to the line edit and not to the page, so the page has to watch them through
    // a filter.
    name_->installEventFilter(this);
    // textEdited fires for typing only, while textChanged also fires for setText. The length is
    // therefore cut as the user types, and the buttons follow each change of the text.
    connect(name_, &QLineEdit::textEdited, this, &CScanRegisterDlg::OnNameEdited);
    connect(name_, &QLineEdit::textChanged, this, &CScanRegisterDlg::UpdateButtons);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &CScanRegisterDlg::UpdateButtons);
    connect(add_, &QPushButton::clicked, this, &CScanRegisterDlg::OnAdd);
    connect(delete_, &QPushButton::clicked, this, &CScanRegisterDlg::OnDelete);
    connect(recall_, &QPushButton::clicked, this, &CScanRegisterDlg::OnRecall);

    // With an empty path or a file that does not open, the page still works but starts with an
    // empty list.
    if (!path.empty() && file_.Open(path)) {
        for (const RegParamFile::Entry& entry : file_.LiveRecords())
            InsertRow(entry.slot, entry.record);
    }
    add_->setEnabled(false);
    delete_->setEnabled(false);
    recall_->setEnabled(false);
}

void CScanRegisterDlg::SetCurrentConditions(const CurrentConditions& conditions) {
    current_ = conditions;
    ShowConditions();
}

void CScanRegisterDlg::CloseFile() {
    file_.Close();
}

QWidget* CScanRegisterDlg::firstControl() const {
    return name_;
}

QWidget* CScanRegisterDlg::lastControl() const {
    return list_;
}

void CScanRegisterDlg::showEvent(QShowEvent* event) {
    ShowConditions();
    UpdateButtons();
    QWidget::showEvent(event);
}

void CScanRegisterDlg::closeEvent(QCloseEvent* event) {
    CloseFile();
    QWidget::closeEvent(event);
}

void CScanRegisterDlg::keyPressEvent(QKeyEvent* event) {
    if (!TakePageKey(*event, host_)) QWidget::keyPressEvent(event);
}

// Trims the name when the field gains or loses focus. The event is only observed: the base class
// answers false, so the line edit still handles it.
bool CScanRegisterDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == name_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        TrimName();
    return QWidget::eventFilter(watched, event);
}

void CScanRegisterDlg::TrimName() {
    const QString trimmed = name_->text().trimmed();
    // setText moves the cursor to the end and clears the undo history, so it is avoided when there
    // is nothing to trim.
    if (trimmed != name_->text()) name_->setText(trimmed);
}

void CScanRegisterDlg::ShowConditions() {
    resolution_->setText(QString::number(current_.resolution));
    density_->setText(QString::fromStdString(
        DensityCaption(current_.presetIndex, current_.density, current_.contrast)));
    feeder_->setText(QString::fromUtf8(YesNoText(current_.feeder)));
    method_->setText(QString::fromUtf8(MethodText(current_.method)));
}

void CScanRegisterDlg::UpdateButtons() {
    // A name of blanks alone leaves the button disabled, in line with OnAdd, which trims before it
    // checks.
    add_->setEnabled(!name_->text().trimmed().isEmpty());
    const bool selected = SelectedRow() != nullptr;
    delete_->setEnabled(selected);
    recall_->setEnabled(selected);
}

void CScanRegisterDlg::OnNameEdited() {
    // The name field of a record holds at most 45 bytes of UTF-8.
    const std::string typed = name_->text().toStdString();
    const std::string cut(CutRegParamName(typed));
    // Sixteen kana of 3 bytes each make 48 bytes, so the sixteenth does not fit. The text is set
    // only when something was cut, as setText would otherwise throw the cursor to the end while
    // the user types in the middle. It does not raise textEdited, so this method does not call
    // itself.
    if (cut.size() < typed.size()) name_->setText(QString::fromStdString(cut));
}

// Compares the first column exactly, upper and lower case included, so "A4" and "a4" are two
// entries.
QTreeWidgetItem* CScanRegisterDlg::RowNamed(const QString& name) const {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list_->topLevelItem(i);
        if (row->text(0) == name) return row;
    }
    return nullptr;
}

QTreeWidgetItem* CScanRegisterDlg::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

void CScanRegisterDlg::InsertRow(int slot, const RegParamRecord& record) {
    auto* row = new QTreeWidgetItem;
    const auto texts = RowTexts(record);
    for (size_t i = 0; i < texts.size(); ++i)
        row->setText(static_cast<int>(i), QString::fromStdString(texts[i]));
    // The list is sorted by name below, so a row's position says nothing about its slot; the slot
    // has to travel with the row.
    row->setData(0, kSlotRole, slot);
    list_->addTopLevelItem(row);
    list_->sortItems(0, Qt::AscendingOrder);
}

void CScanRegisterDlg::OnAdd() {
    TrimName();
    const std::string typed = name_->text().toStdString();
    // Cut here as well, because OnNameEdited does not see text put in by setText. The lookup below
    // then compares the name in the form in which it is stored.
    const QString name = QString::fromStdString(std::string(CutRegParamName(typed)));
    if (name.isEmpty()) {
        platform::Warn(kEnterNameText, kScanCaption);
        return;
    }
    QTreeWidgetItem* existing = RowNamed(name);
    if (existing != nullptr && !Confirmed(kOverwriteText, kOverwriteCaption)) return;
    // Reusing the slot of the row with this name replaces its record; a free slot would leave two
    // records under one name.
    const int slot =
        existing != nullptr ? existing->data(0, kSlotRole).toInt() : file_.FirstFreeSlot();
    const RegParamRecord record =
        RecordOf(name.toStdString(), current_, saveArea_->isChecked(), host_.TrackerRect());
    // A row stands for a stored record: one the file refused is not listed,
    // and the row it would replace stays.
    const int written = file_.WriteSlot(slot, record);
    if (written < 0) return;
    // Deleting a row takes it out of the list, and deleting null does nothing, so a new name needs
    // no separate case.
    delete existing;
    InsertRow(written, record);
}

void CScanRegisterDlg::OnDelete() {
    QTreeWidgetItem* row = SelectedRow();
    if (row == nullptr) {
        platform::Warn(kSelectRowText, kScanCaption);
        return;
    }
    if (!Confirmed(kDeleteText, kDeleteCaption)) return;
    // The focus leaves the delete button before UpdateButtons may disable it. Arriving in the name
    // field, it also makes the event filter trim the name.
    name_->setFocus();
    // Success is 0 here; on any other answer the row stays, as its record may still be in the
    // file.
    if (file_.DeleteSlot(row->data(0, kSlotRole).toInt()) == 0) delete row;
    UpdateButtons();
}

void CScanRegisterDlg::OnRecall() {
    QTreeWidgetItem* row = SelectedRow();
    if (row == nullptr) {
        platform::Warn(kSelectRowText, kScanCaption);
        return;
    }
    RegParamRecord record;
    // A record that cannot be read leaves the name, the conditions and the panel as they were.
    if (file_.ReadSlot(row->data(0, kSlotRole).toInt(), record) < 0) return;
    // The plan takes in the number of scan types on offer, since the record may have been saved
    // with a longer or shorter list.
    const Recall recall = PlanRecall(record, host_.ScanTypeCount(), state_);
    name_->setText(QString::fromStdString(record.name));
    SetCurrentConditions(recall.conditions);
    // The tracker moves only if the plan contains an area; otherwise the present rectangle stays.
    if (recall.area) host_.SetTrackerRect(*recall.area);
    host_.ApplyToPanel(recall.panel);
    // The conditions panel works out its density again from its test state when it is shown, so
    // the recalled pair is stored before the tab changes.
    SetPair(state_.currentDensities, recall.pairIndex, recall.pair);
    host_.SelectTab(kPanelTab);
}

}  // namespace scanfront
