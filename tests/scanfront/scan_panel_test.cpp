// The scanner dialog's conditions panel driven as a user would: what it
// shows for the saved conditions and the source's test state, how the scan
// type, the density list and the slider work together, the numeric edits'
// range messages, the commands its buttons send and the keys it saves.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "scanfront/dialog_commands.h"
#include "scanfront/num_edit.h"
#include "scanfront/scan_conditions.h"
#include "scanfront/scan_panel_dlg.h"
#include "scanfront/scan_texts.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using scanfront::CScanPanelDlg;
using scanfront::ScannerSettings;

// Looks the child up by object name, "c" plus the id, so id 1004 is the widget named "c1004". A
// child with the right name but another type also gives null. EXPECT only records the failure and
// goes on, so a caller that uses the null pointer will then crash.
template <typename Widget>
Widget* Control(const QWidget& panel, int id) {
    auto* widget = panel.findChild<Widget*>(QStringLiteral("c%1").arg(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

// Copies the entries in display order, so comparing the result checks their order and number as
// well as their texts.
std::vector<std::string> Entries(const QComboBox* combo) {
    std::vector<std::string> entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.push_back(combo->itemText(i).toStdString());
    return entries;
}

// Chooses the entry as the user would, so that the list reports it.
void Choose(QComboBox* combo, const char* text) {
    // findText gives -1 when no entry matches. The ASSERT then leaves only this helper; the
    // calling test carries on with the old selection.
    const int index = combo->findText(QString::fromUtf8(text));
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so it is sent
    // by hand.
    emit combo->activated(index);
}

// Drags the slider's knob to `value` and lets it go.
void DragSlider(QSlider* slider, int value) {
    // Pressing and releasing make the slider emit sliderPressed and sliderReleased around the
    // change, as a real drag does; setValue alone would give neither.
    slider->setSliderDown(true);
    slider->setValue(value);
    slider->setSliderDown(false);
}

// Reads the stored pair itself, so a test can tell what the panel wrote to the shared state from
// what its controls show.
int Density(const twainport::TwainTestState& state, int pair) {
    return scanfront::CurrentPair(state, pair).density;
}

// Holds what a panel works on: a settings file, a scan state and the commands received. A test
// first sets state_ and saves keys, then calls Make, because the panel takes its starting
// conditions when it is built.
class ScanPanelTest : public ::testing::Test {
protected:
    // The application object has to exist before any widget is created. The densities differ from
    // pair to pair, so a number alone shows which pair the panel picked: 51 means pair 5, 81 means
    // pair 8.
    ScanPanelTest() {
        testing_support::EnsureApplication();
        state_.scanType = 1;
        state_.mode = -1;
        auto& test = state_.testState;
        test.brightness = {128, -128, 1};
        // Pair n holds density 10 n + 1 and contrast -n.
        for (int pair = 0; pair < 10; ++pair) {
            test.currentDensities[static_cast<size_t>(2 * pair)] = 10 * pair + 1;
            test.currentDensities[static_cast<size_t>(2 * pair + 1)] = -pair;
        }
    }

    // Reaches a panel only if called before Make; tests that loop over rows share one settings
    // file, so a key stays until it is written again.
    void Save(const char* key, const char* value) {
        settings_.Write(scanfront::kCtlPanelSection, key, value);
    }

    // Builds a panel from the present state and settings, replacing any earlier one, so pointers
    // to the old panel's controls must not be kept across a call. The connection follows
    // construction, so commands sent while constructing are not recorded. commands_ is not cleared
    // here.
    CScanPanelDlg& Make() {
        panel_ = std::make_unique<CScanPanelDlg>(state_, settings_, nullptr);
        QObject::connect(panel_.get(), &CScanPanelDlg::command,
                         [this](int id) { commands_.push_back(id); });
        panel_->show();
        return *panel_;
    }

    // These helpers search panel_ on each call, so after a second Make they give the new panel's
    // controls. They need Make to have run.
    QComboBox* ScanTypes() { return Control<QComboBox>(*panel_, 1004); }
    QComboBox* DensityList() { return Control<QComboBox>(*panel_, 1003); }
    QSlider* Slider() { return Control<QSlider>(*panel_, 1028); }
    std::string DensityText() { return Control<QLabel>(*panel_, 1042)->text().toStdString(); }

    // Declared before settings_, whose file lies in it, so the directory outlives the settings
    // object.
    testing_support::TempDir dir_;
    ScannerSettings settings_{dir_ / "TwainScanner.ini"};
    // The panel writes to this object, for example pagesToScan and the density pairs, so it is
    // declared before panel_ and destroyed after it.
    scanfront::ScanState state_;
    testing_support::RecordingPrompterScope prompts_;
    std::unique_ptr<CScanPanelDlg> panel_;
    // Command ids in the order they were sent; a test clears it before a step whose commands it
    // wants to see alone.
    std::vector<int> commands_;
};

TEST_F(ScanPanelTest, ResolutionListSelectsTheSavedEntryElseTheDefault) {
    struct Row {
        const char* name;
        // Chooses which resolutions are offered: 0 gives three entries, 1 gives seven.
        int option;
        const char* saved;
        std::vector<std::string> entries;
        const char* selected;
        int resolution;
    } rows[] = {
        {"option 0, none saved", 0, nullptr, {"300", "400", "600"}, "400", 400},
        {"option 0, 500 is not listed", 0, "500", {"300", "400", "600"}, "400", 400},
        {"option 0, 600 saved", 0, "600", {"300", "400", "600"}, "600", 600},
        {"option 1, 150 saved",
         1,
         "150",
         {"75", "100", "150", "200", "300", "400", "600"},
         "150",
         150},
    };
    for (const Row& row : rows) {
        state_.option = row.option;
        // A null entry leaves the key alone instead of clearing it, so the row with nothing saved
        // has to come first, while the settings are still empty.
        if (row.saved != nullptr) Save(scanfront::kScanDpiKey, row.saved);
        Make();
        auto* list = Control<QComboBox>(*panel_, 1037);
        EXPECT_EQ(Entries(list), row.entries) << row.name;
        EXPECT_EQ(list->currentText().toStdString(), row.selected) << row.name;
        EXPECT_EQ(panel_->Values().resolution, row.resolution) << row.name;
    }
    // Uses the panel of the last row, whose option 1 list is the one that offers 75.
    Choose(Control<QComboBox>(*panel_, 1037), "75");
    EXPECT_EQ(panel_->Values().resolution, 75) << "a chosen entry is the scan resolution";
}

TEST_F(ScanPanelTest, EveryResolutionUnsupportedLeavesTheListDisabledAndEmpty) {
    state_.testState.unsupportedResolutions = 0x4 | 0x8 | 0x20;
    Save(scanfront::kScanDpiKey, "300");
    Make();
    auto* list = Control<QComboBox>(*panel_, 1037);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(list->count(), 0);
    // The number still falls back to 400 although no entry exists, and the saved 300 is ignored;
    // only the text shows that nothing is selected.
    EXPECT_EQ(panel_->Values().resolution, 400);
    EXPECT_EQ(panel_->Values().resolutionText, "");
}

TEST_F(ScanPanelTest, ScanTypeListFollowsTheLibraryScanTypeAndTheSource) {
    struct Row {
        const char* name;
        unsigned scanType;
        // A mask of what the source lacks, so 0 leaves all three scan types available.
        std::uint32_t pixelTypes;
        const char* saved;
        std::vector<std::string> entries;
        // A saved index past the end of the list becomes 0, not the last entry: a saved 2 with two
        // entries selects 0, and so does a saved 1 when only the OCR entry is left.
        int selected;
    } rows[] = {
        {"all three", 1, 0, "2", {"OCRｽｷｬﾝ", "ｸﾞﾚｰｽｷｬﾝ", "ｶﾗｰｽｷｬﾝ"}, 2},
        {"no colour resets colour", 1, scanfront::kNoRgbPixels, "2", {"OCRｽｷｬﾝ", "ｸﾞﾚｰｽｷｬﾝ"}, 0},
        {"junk index", 1, 0, "7", {"OCRｽｷｬﾝ", "ｸﾞﾚｰｽｷｬﾝ", "ｶﾗｰｽｷｬﾝ"}, 0},
        {"nothing saved", 1, 0, nullptr, {"OCRｽｷｬﾝ", "ｸﾞﾚｰｽｷｬﾝ", "ｶﾗｰｽｷｬﾝ"}, 0},
        {"pages binarised", 0, 0, "1", {"OCRｽｷｬﾝ"}, 0},
    };
    for (const Row& row : rows) {
        state_.scanType = row.scanType;
        state_.testState.unsupportedPixelTypes = row.pixelTypes;
        // Written for every row, even when nothing is saved, or the "7" of the row before would
        // still be there.
        settings_.Write(scanfront::kCtlPanelSection, scanfront::kScanTypeIndexKey,
                        row.saved != nullptr ? row.saved : "");
        Make();
        EXPECT_EQ(Entries(ScanTypes()), row.entries) << row.name;
        EXPECT_EQ(ScanTypes()->currentIndex(), row.selected) << row.name;
        EXPECT_EQ(panel_->ScanTypeCount(), static_cast<int>(row.entries.size())) << row.name;
    }
}

// Black and white follows the saved text, while grey and colour ignore it and lock the list.
// Nothing saved and an unknown text differ: the first gives 自動 with pair 6, the second 新聞 with
// pair 0.
TEST_F(ScanPanelTest, DensityShownForTheSavedChoice) {
    struct Row {
        const char* name;
        const char* scanType;
        const char* selection;  // [CTL PANEL] "NOUDO COMBOX STRING"
        std::uint32_t flags4;
        const char* shown;  // the density list's entry
        bool listEnabled;
        // Names the pair in use through its value: 51 is pair 5 for the user setting, 71 is pair 7
        // for grey and 81 is pair 8 for colour. Without a brightness, grey falls back to the 61 of
        // pair 6.
        int density;  // the current density value
        // True just where the list shows ﾕｰｻﾞ設定; with a fixed choice the slider shows the density
        // but cannot be moved.
        bool sliderEnabled;
    } rows[] = {
        {"black and white, user setting", "0", "ﾕｰｻﾞ設定", 0, "ﾕｰｻﾞ設定", true, 51, true},
        {"black and white, newspaper", "0", "新聞", 0, "新聞", true, 1, false},
        {"black and white, nothing saved", "0", nullptr, 0, "自動", true, 61, false},
        {"black and white, unknown text", "0", "どれでもない", 0, "新聞", true, 1, false},
        {"grey with a brightness", "1", "新聞", 0, "ﾕｰｻﾞ設定", false, 71, true},
        {"colour with a brightness", "2", "新聞", 0, "ﾕｰｻﾞ設定", false, 81, true},
        {"grey without a brightness", "1", "新聞", twainport::kNoBrightness, "自動", false, 61,
         false},
    };
    for (const Row& row : rows) {
        state_.testState.flags4 = row.flags4;
        Save(scanfront::kScanTypeIndexKey, row.scanType);
        // Overwrites the selection of the row before, since the rows share one settings file.
        Save(scanfront::kNoudoStringKey, row.selection != nullptr ? row.selection : "");
        Make();
        EXPECT_EQ(DensityList()->currentText().toStdString(), row.shown) << row.name;
        EXPECT_EQ(DensityList()->isEnabled(), row.listEnabled) << row.name;
        EXPECT_EQ(panel_->Values().density, row.density) << row.name;
        EXPECT_EQ(DensityText(), std::to_string(row.density)) << row.name;
        EXPECT_EQ(Slider()->value(), row.density) << row.name;
        EXPECT_EQ(Slider()->isEnabled(), row.sliderEnabled) << row.name;
    }
}

TEST_F(ScanPanelTest, ChoosingUserSettingEnablesTheSliderAndRebinarises) {
    Save(scanfront::kScanTypeIndexKey, "0");
    Save(scanfront::kNoudoStringKey, "新聞");
    Make();
    // The slider stands at 1 for 新聞 before this. The choice must load pair 5's own 51 and not
    // store the old position over it.
    Choose(DensityList(), "ﾕｰｻﾞ設定");
    EXPECT_TRUE(Slider()->isEnabled());
    EXPECT_EQ(panel_->Values().density, 51);
    EXPECT_EQ(commands_, std::vector<int>{scanfront::kReapplyDensityCommand});

    commands_.clear();
    // The drag writes through to pair 5 and asks for one new binarisation, not one for each signal
    // of the drag.
    DragSlider(Slider(), -20);
    EXPECT_EQ(DensityText(), "-20");
    EXPECT_EQ(Density(state_.testState, 5), -20);
    EXPECT_EQ(panel_->Values().density, -20);
    EXPECT_EQ(commands_, std::vector<int>{scanfront::kReapplyDensityCommand});

    commands_.clear();
    // Selecting this entry moves the slider to pair 3's value, 31. That move also reaches pair 5,
    // so the dragged -20 is lost, and still only one command goes out.
    Choose(DensityList(), "薄い原稿");
    EXPECT_FALSE(Slider()->isEnabled());
    EXPECT_EQ(panel_->Values().density, 31);
    EXPECT_EQ(Density(state_.testState, 5), 31) << "the slider's position is taken as pair 5's";
    EXPECT_EQ(commands_, std::vector<int>{scanfront::kReapplyDensityCommand});
}

TEST_F(ScanPanelTest, ScanTypeChangeSwitchesTheDensityList) {
    Save(scanfront::kScanTypeIndexKey, "0");
    Save(scanfront::kNoudoStringKey, "濃い原稿");
    Make();
    // Colour forces the list to ﾕｰｻﾞ設定 and loads pair 8. Only the scan type command is sent, with
    // no separate density command.
    Choose(ScanTypes(), "ｶﾗｰｽｷｬﾝ");
    EXPECT_FALSE(DensityList()->isEnabled());
    EXPECT_EQ(DensityList()->currentText().toStdString(), "ﾕｰｻﾞ設定");
    EXPECT_EQ(panel_->Values().density, 81);
    EXPECT_EQ(commands_, std::vector<int>{scanfront::kScanTypeCommand});

    commands_.clear();
    // One drag under colour changes two pairs: pair 8 goes from 81 to 40 and pair 5 from 51 to 40.
    DragSlider(Slider(), 40);
    EXPECT_EQ(Density(state_.testState, 8), 40) << "colour keeps its own pair";
    EXPECT_EQ(Density(state_.testState, 5), 40);
    EXPECT_TRUE(commands_.empty()) << "no black-and-white preview to redo";

    // Going back unlocks the list but does not bring back 濃い原稿. The forced ﾕｰｻﾞ設定 stays selected,
    // so the density is pair 5's, which the colour drag set to 40.
    Choose(ScanTypes(), "OCRｽｷｬﾝ");
    EXPECT_TRUE(DensityList()->isEnabled());
    EXPECT_EQ(DensityList()->currentText().toStdString(), "ﾕｰｻﾞ設定");
    EXPECT_EQ(panel_->Values().density, 40);
    EXPECT_TRUE(Slider()->isEnabled());
}

TEST_F(ScanPanelTest, SourceLimitsDisableTheirControls) {
    // The saved choice asks for the feeder, so the unchecked box below shows that the source's
    // limit wins over the settings.
    Save(scanfront::kAdfKey, "1");
    state_.testState.flags4 = twainport::kNoFeeder;
    state_.testState.flags0 = scanfront::kNoAreaNorFeeder;
    Make();
    auto* feeder = Control<QAbstractButton>(*panel_, 1020);
    EXPECT_FALSE(feeder->isChecked());
    EXPECT_FALSE(feeder->isEnabled());
    EXPECT_FALSE(Control<QAbstractButton>(*panel_, 1022)->isEnabled()) << "no prescan";
    // Switches to the interval method and back. Returning to the normal method usually enables the
    // feeder box again, and that step must still respect the source's limit.
    Control<QAbstractButton>(*panel_, 1033)->click();
    Control<QAbstractButton>(*panel_, 1032)->click();
    EXPECT_FALSE(feeder->isEnabled()) << "the normal method keeps a missing feeder off";
}

TEST_F(ScanPanelTest, MethodSwitchEnablesTheIntervalControls) {
    Make();
    // Enabled under the interval method and disabled under the normal one. The scan button 1023
    // and the feeder box 1020 do the opposite.
    const int intervalControls[] = {1044, 1045, 1009, 1035, 1024, 1034, 1036};
    Control<QAbstractButton>(*panel_, 1033)->click();
    for (int id : intervalControls)
        EXPECT_TRUE(Control<QWidget>(*panel_, id)->isEnabled()) << id;
    EXPECT_FALSE(Control<QWidget>(*panel_, 1023)->isEnabled());
    EXPECT_FALSE(Control<QWidget>(*panel_, 1020)->isEnabled());
    EXPECT_EQ(panel_->Values().method, scanfront::kIntervalScan);

    Control<QAbstractButton>(*panel_, 1032)->click();
    for (int id : intervalControls)
        EXPECT_FALSE(Control<QWidget>(*panel_, id)->isEnabled()) << id;
    EXPECT_TRUE(Control<QWidget>(*panel_, 1023)->isEnabled());
    EXPECT_TRUE(Control<QWidget>(*panel_, 1020)->isEnabled());
}

TEST_F(ScanPanelTest, ModeOneScansOnePageAndRefusesTheIntervalMethod) {
    state_.mode = 1;
    // The saved interval method is overruled by mode 1, both when the panel loads and when
    // SetMethod asks for it afterwards.
    Save(scanfront::kScanOptionKey, "1");
    Make();
    EXPECT_FALSE(Control<QWidget>(*panel_, 1033)->isEnabled());
    EXPECT_EQ(panel_->Values().method, scanfront::kNormalScan);
    panel_->SetMethod(scanfront::kIntervalScan);
    EXPECT_EQ(panel_->Values().method, scanfront::kNormalScan);
    Control<QAbstractButton>(*panel_, 1023)->click();
    EXPECT_EQ(state_.pagesToScan, 1);

    // The saved "1" is still in the settings, so a panel built with another mode starts with the
    // interval method. Button 1023 is disabled there, hence the click on 1032 before it.
    state_.mode = 5;
    Make();
    EXPECT_EQ(panel_->Values().method, scanfront::kIntervalScan);
    Control<QAbstractButton>(*panel_, 1032)->click();
    Control<QAbstractButton>(*panel_, 1023)->click();
    EXPECT_EQ(state_.pagesToScan, scanfront::kAllPages);
}

TEST_F(ScanPanelTest, ButtonsAndKeysSendTheirCommands) {
    // The interval scan button 1024 is disabled under the normal method, and click does nothing on
    // a disabled button.
    Save(scanfront::kScanOptionKey, "1");
    Save(scanfront::kScanTypeIndexKey, "0");
    // With a fixed density choice the prescan button sends one command; with the user setting a
    // second would follow it.
    Save(scanfront::kNoudoStringKey, "新聞");
    Make();
    struct Row {
        int control;
        std::vector<int> commands;
    } rows[] = {
        {1022, {scanfront::kPrescanCommand}},       {1024, {scanfront::kIntervalScanCommand}},
        {1025, {scanfront::kEndCommand}},           {1026, {scanfront::kCancelCommand}},
        {1016, {scanfront::kAutomaticAreaCommand}},
    };
    for (const Row& row : rows) {
        // Cleared for each row, so an extra command from any button makes the comparison fail.
        commands_.clear();
        Control<QAbstractButton>(*panel_, row.control)->click();
        EXPECT_EQ(commands_, row.commands) << row.control;
    }
    EXPECT_EQ(state_.pagesToScan, scanfront::kAllPages);

    commands_.clear();
    // Enter in a dialog would normally press its default button; here it must not start or end
    // anything while a number is being typed.
    QTest::keyClick(Control<QWidget>(*panel_, 1009), Qt::Key_Return);
    EXPECT_TRUE(commands_.empty()) << "Enter does nothing";
    QTest::keyClick(Control<QWidget>(*panel_, 1009), Qt::Key_Escape);
    EXPECT_EQ(commands_, std::vector<int>{scanfront::kCancelCommand});
}

TEST_F(ScanPanelTest, PrescanWithTheUserSliderTakesItsPosition) {
    Save(scanfront::kScanTypeIndexKey, "0");
    Save(scanfront::kNoudoStringKey, "ﾕｰｻﾞ設定");
    Make();
    {
        // Moves the knob without valueChanged, so the panel has not heard of -64 and pair 5 still
        // holds 51. The prescan click has to read the slider itself. The blocker ends with this
        // block, before the click.
        const QSignalBlocker quiet(Slider());
        Slider()->setValue(-64);
    }
    Control<QAbstractButton>(*panel_, 1022)->click();
    EXPECT_EQ(commands_,
              (std::vector<int>{scanfront::kPrescanCommand, scanfront::kReapplyDensityCommand}));
    EXPECT_EQ(panel_->Values().density, -64);
    EXPECT_EQ(Density(state_.testState, 5), -64);
}

TEST_F(ScanPanelTest, NumericEditsCheckTheirRangeWhenLeft) {
    // The interval method keeps the three edits enabled; a disabled widget cannot take the focus.
    Save(scanfront::kScanOptionKey, "1");
    // Gives the page edit its upper bound, so 20 passes and 21 is refused.
    state_.pageLimit = 20;
    struct Row {
        const char* name;
        int edit;
        const char* typed;
        // Moving to the cancel button skips the range check, so a wrong number cannot stop the
        // user from leaving.
        bool toCancel;
        const char* message;  // nullptr: none
        // A refused text stays as typed for the user to correct. An empty edit is filled with its
        // minimum without a message: 1 for pages, 0 for the start delay.
        const char* after;
    } rows[] = {
        {"pages 0", 1009, "0", false, "スキャン枚数には\n1から20までの範囲で入力してください", "0"},
        {"pages 0 left for cancel", 1009, "0", true, nullptr, "0"},
        {"pages above the page limit", 1009, "21", false,
         "スキャン枚数には\n1から20までの範囲で入力してください", "21"},
        {"pages letters", 1009, "ab", false,
         "スキャン枚数には\n1から20までの範囲で入力してください", "ab"},
        {"pages empty takes the minimum", 1009, "", false, nullptr, "1"},
        {"pages at the limit", 1009, "20", false, nullptr, "20"},
        {"interval 31", 1035, "31", false, "間隔秒数には\n0から30までの範囲で入力してください",
         "31"},
        {"interval 0", 1035, "0", false, nullptr, "0"},
        {"start delay -1", 1036, "-1", false,
         "スキャナ起動遅延秒数には\n0から30までの範囲で入力してください", "-1"},
        {"start delay empty", 1036, "", false, nullptr, "0"},
    };
    Make();
    panel_->activateWindow();
    // focusWidget gives null while no window of the application is active, so without this wait
    // the focus checks below would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel_.get()));
    // The rows share one panel and their order matters. After a message the focus is back on an
    // edit with a bad value, so the next row uses that same edit; focusing another would run the
    // check again and add a prompt.
    for (const Row& row : rows) {
        prompts_.prompter.shown.clear();
        auto* edit = Control<scanfront::CNumEdit>(*panel_, row.edit);
        QWidget* next = row.toCancel ? Control<QWidget>(*panel_, 1026)
                                     : Control<QWidget>(*panel_, row.edit == 1009 ? 1035 : 1009);
        edit->setFocus(Qt::MouseFocusReason);
        edit->setText(QString::fromUtf8(row.typed));
        next->setFocus(Qt::TabFocusReason);
        // Lets work that was queued when the edit lost the focus finish before the results are
        // read.
        QApplication::processEvents();
        EXPECT_EQ(edit->text().toStdString(), row.after) << row.name;
        if (row.message == nullptr) {
            EXPECT_TRUE(prompts_.prompter.shown.empty()) << row.name;
            EXPECT_EQ(QApplication::focusWidget(), next) << row.name;
            continue;
        }
        // ASSERT, since the lines below index shown[0]; it also demands exactly one prompt for
        // each refusal.
        ASSERT_EQ(prompts_.prompter.texts(), std::vector<std::string>{row.message}) << row.name;
        EXPECT_EQ(prompts_.prompter.shown[0].message.caption, scanfront::kScanCaption);
        EXPECT_EQ(prompts_.prompter.shown[0].message.icon, platform::PromptIcon::Warning);
        EXPECT_EQ(QApplication::focusWidget(), edit) << row.name << ": the focus comes back";
    }
}

TEST_F(ScanPanelTest, EndSavesEveryKeyThatLoadingReads) {
    Save(scanfront::kScanTypeIndexKey, "0");
    Save(scanfront::kNoudoStringKey, "ﾕｰｻﾞ設定");
    Make();
    Control<QAbstractButton>(*panel_, 1033)->click();
    // setChecked is used because the interval method has disabled this box, and click would do
    // nothing on it. The choice is saved all the same.
    Control<QAbstractButton>(*panel_, 1020)->setChecked(true);
    Control<QAbstractButton>(*panel_, 1016)->setChecked(true);
    // The edits are filled without moving the focus, so this test does not rely on the check made
    // on leaving them.
    Control<scanfront::CNumEdit>(*panel_, 1009)->setText("12");
    Control<scanfront::CNumEdit>(*panel_, 1035)->setText("3");
    Control<scanfront::CNumEdit>(*panel_, 1036)->setText("0");
    Choose(Control<QComboBox>(*panel_, 1037), "300");
    DragSlider(Slider(), -7);
    ASSERT_TRUE(panel_->SaveConditions(settings_));

    // The density is saved three ways: the value -7, the list index 5 and the entry's text.
    const std::pair<const char*, const char*> expected[] = {
        {scanfront::kScanOptionKey, "1"},
        {scanfront::kScanDpiKey, "300"},
        {scanfront::kAdfKey, "1"},
        {scanfront::kPageSumKey, "12"},
        {scanfront::kTimeSumKey, "3"},
        {scanfront::kStartTimeKey, "0"},
        {scanfront::kNoudoKey, "-7"},
        {scanfront::kNoudoIndexKey, "5"},
        {scanfront::kNoudoStringKey, "ﾕｰｻﾞ設定"},
        {scanfront::kScanTypeIndexKey, "0"},
        {scanfront::kRangeAutoKey, "1"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(settings_.Read(scanfront::kCtlPanelSection, key), value) << key;

    // A second panel built from the same settings shows that the saved values can also be loaded.
    Make();
    EXPECT_EQ(panel_->Values().method, scanfront::kIntervalScan);
    EXPECT_EQ(panel_->Values().resolution, 300);
    EXPECT_EQ(panel_->Values().pages, 12);
    EXPECT_TRUE(panel_->Values().automaticArea);
}

TEST_F(ScanPanelTest, JunkSavedConditionsGiveTheDefaults) {
    // Leaves out the density value and its list index; the density choice is junked through its
    // text.
    for (const char* key :
         {scanfront::kScanOptionKey, scanfront::kScanDpiKey, scanfront::kAdfKey,
          scanfront::kPageSumKey, scanfront::kTimeSumKey, scanfront::kStartTimeKey,
          scanfront::kNoudoStringKey, scanfront::kScanTypeIndexKey, scanfront::kRangeAutoKey})
        Save(key, "x!");
    Make();
    const scanfront::ScanPanelValues values = panel_->Values();
    EXPECT_EQ(values.method, scanfront::kNormalScan);
    EXPECT_EQ(values.resolution, 400);
    EXPECT_FALSE(values.feeder);
    EXPECT_EQ(values.pages, 1) << "text that is no number reads 0, below the range";
    EXPECT_EQ(values.scanType, 0);
    EXPECT_EQ(values.densitySelectionText, "新聞");
    // Saving writes the corrected conditions back, so the junk page count is replaced by "1".
    ASSERT_TRUE(panel_->SaveConditions(settings_));
    EXPECT_EQ(settings_.Read(scanfront::kCtlPanelSection, scanfront::kPageSumKey), "1");
}

TEST_F(ScanPanelTest, RecalledConditionsTakeEffect) {
    Make();
    panel_->SelectResolution(600);
    EXPECT_EQ(panel_->Values().resolution, 600);
    // An unlisted resolution does not keep the current 600; the selection goes to 400.
    panel_->SelectResolution(500);
    EXPECT_EQ(panel_->Values().resolutionText, "400") << "the second entry";

    commands_.clear();
    // The second argument is a position in the density list, where 5 is ﾕｰｻﾞ設定. The command is
    // sent although scan type 0 was already selected.
    panel_->SelectScanType(0, 5);
    EXPECT_EQ(DensityList()->currentText().toStdString(), "ﾕｰｻﾞ設定");
    EXPECT_TRUE(Slider()->isEnabled());
    panel_->SetDensityValue(-30);
    EXPECT_EQ(DensityText(), "-30");
    EXPECT_EQ(Slider()->value(), -30);
    EXPECT_EQ(panel_->Values().density, -30);
    // One command for the whole recall: setting the density value moves the slider and the label
    // but asks for no new binarisation.
    EXPECT_EQ(commands_, std::vector<int>{scanfront::kScanTypeCommand});

    panel_->SelectScanType(1, 0);
    EXPECT_EQ(ScanTypes()->currentIndex(), 1);
    EXPECT_FALSE(DensityList()->isEnabled());
    // The feeder choice is still reported after the interval method disables its box.
    panel_->SetFeeder(true);
    panel_->SetMethod(scanfront::kIntervalScan);
    EXPECT_TRUE(panel_->Values().feeder);
    EXPECT_EQ(panel_->Values().method, scanfront::kIntervalScan);
}

}  // namespace
