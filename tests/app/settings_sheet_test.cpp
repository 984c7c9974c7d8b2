// The settings sheet offscreen: each page carries its controls into the
// settings block, a page with bad input cannot be left, and the main frame's
// command saves, rebuilds the pane and undoes live colours as it must.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app/command_router.h"
#include "app/core/app_folders.h"
#include "app/core/command_ids.h"
#include "app/core/profile_store.h"
#include "app/dlg_kankyo_prop_sheet.h"
#include "app/main_frame.h"
#include "store/known_folders.h"
#include "tests/app/shell_fakes.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"

namespace {

using testing_support::CallLog;
using testing_support::TempDir;

// The button face colour given to the sheet as its default for items, checked again when the
// colours page is reset.
constexpr int kButtonFace = 0x00C0C0C0;

// Controls are found by object name, the letter c followed by the number: 10160 gives "c10160".
// The type must fit too, so a wrong type fails like a wrong number, and the message names the
// number.
template <typename Control>
Control* Find(QWidget& dialog, int id) {
    auto* control = dialog.findChild<Control*>(QString("c%1").arg(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// Sets the text at once instead of key by key, and a field with a maximum length cuts it to fit.
void Type(QWidget& dialog, int id, const char* text) {
    Find<QLineEdit>(dialog, id)->setText(QString::fromUtf8(text));
}
// A disabled button ignores this click, as it would a user's, so a control must be usable before a
// test can change it.
void Click(QWidget& dialog, int id) {
    Find<QAbstractButton>(dialog, id)->click();
}
void Choose(QWidget& dialog, int id, int line) {
    Find<QComboBox>(dialog, id)->setCurrentIndex(line);
}

class SettingsSheetTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::EnsureApplication(); }

    // The OCR product class is copied when the sheet is made, so a test must set it before calling
    // this. The colour callback writes into the fixture, which therefore has to outlive the sheet.
    std::unique_ptr<CDlgKankyoPropSheet> MakeSheet(const SettingsBlock& values) {
        KankyoSheetServices services;
        services.ocrProductClass = ocrProductClass;
        services.buttonFaceColor = kButtonFace;
        services.colorsChanged = [this](int back, int item) { liveColors.push_back({back, item}); };
        return std::make_unique<CDlgKankyoPropSheet>(values, services);
    }
    static QTabWidget& Tabs(QWidget& sheet) { return *sheet.findChild<QTabWidget*>(); }

    // Zero stands for no OCR product, and the sheet then switches its program buttons off. The
    // page test uses 5 to have them usable.
    int ocrProductClass = 0;
    std::vector<std::pair<int, int>> liveColors;
    testing_support::RecordingPrompterScope prompts;
};

TEST_F(SettingsSheetTest, EachPageCarriesItsControlsIntoTheValues) {
    // A title base and an extension list that differ from the defaults, so a page that wrongly
    // reset the values of another would be noticed.
    SettingsBlock start;
    start.KankyoScanNameBase = "スキャン";
    start.KankyoPrintFileExt = "doc";
    ocrProductClass = 5;
    // Each row opens one page, works its controls and checks the block after OK. The fields mostly
    // store what was chosen, but some are converted on the way, as the checks show.
    const struct {
        const char* page;
        int tab;
        std::function<void(QWidget&)> edit;
        std::function<void(const SettingsBlock&)> check;
    } cases[] = {
        {"scan", 0,
         [](QWidget& d) {
             Type(d, 10160, "  書類  ");
             Choose(d, 10161, 2);
             Choose(d, 10162, 1);
             Click(d, 10163);
             Click(d, 10166);
             Click(d, 10168);
         },
         [](const SettingsBlock& v) {
             // The spaces typed around the name are gone.
             EXPECT_EQ(v.KankyoScanNameBase, "書類");
             EXPECT_EQ(v.KankyoScanNameDate, 2);
             EXPECT_EQ(v.KankyoScanNameTime, 1);
             EXPECT_EQ(v.KankyoScanSpin, 1);
             EXPECT_EQ(v.KankyoScanSpinR, 2);
             EXPECT_EQ(v.KankyoScanDeskew, 1);
         }},
        {"image", 1,
         [](QWidget& d) {
             Choose(d, 10130, 3);
             Choose(d, 10133, 1);
             Choose(d, 10134, 4);
         },
         [](const SettingsBlock& v) {
             EXPECT_EQ(v.KankyoAutoCmp1, 3);
             EXPECT_EQ(v.KankyoAutoCmp4, 1);
             // The combo box holds a position, 4, while the block stores the number 400 that this
             // line stands for.
             EXPECT_EQ(v.KankyoBmpRes, 400);
         }},
        {"show", 2,
         [](QWidget& d) {
             Click(d, 10171);
             Type(d, 10172, "12");
             Click(d, 1074);
         },
         [](const SettingsBlock& v) {
             EXPECT_EQ(v.KankyoShowExtMode, 1);
             // The field takes the size as 12 and the block keeps it times ten.
             EXPECT_EQ(v.KankyoShowFontSize, 120);
             // The setting is on by default, so one click turns it off.
             EXPECT_EQ(v.KankyoShowExpand, 0);
         }},
        {"ocr", 3,
         [](QWidget& d) {
             Click(d, 10140);
             Click(d, 10143);
             EXPECT_FALSE(Find<QAbstractButton>(d, 10145)->isEnabled()) << "English";
         },
         [](const SettingsBlock& v) {
             EXPECT_EQ(v.KankyoOCRProgram, 0);
             EXPECT_EQ(v.KankyoOCRLanguage, 1);
         }},
        {"print", 4,
         [](QWidget& d) {
             Type(d, 10150, "-100");
             Type(d, 10151, "25");
             Click(d, 1071);
             // The field for the user's own extensions becomes usable through the click on 1071
             // just before.
             EXPECT_TRUE(Find<QLineEdit>(d, 1073)->isEnabled());
             Type(d, 1073, "pdf, xls");
         },
         [](const SettingsBlock& v) {
             EXPECT_EQ(v.KankyoPrintSpaceX, -100);
             EXPECT_EQ(v.KankyoPrintSpaceY, 25);
             EXPECT_EQ(v.KankyoPrintUserSelect, 1);
             EXPECT_EQ(v.KankyoPrintFileExt, "pdf, xls");
         }},
        {"viewer", 5,
         [](QWidget& d) {
             Click(d, 1041);
             Click(d, 1091);
         },
         [](const SettingsBlock& v) {
             EXPECT_EQ(v.KankyoViewerConfirm, 1);
             EXPECT_EQ(v.KankyoViewerGoFromSearch, 1);
         }},
        {"colours", 6, [](QWidget& d) { Click(d, 1203); },
         [](const SettingsBlock& v) {
             // One click sets both colours back, the background to white and the items to the
             // button face colour handed to the sheet.
             EXPECT_EQ(v.KankyoColorBackColor, 0x00FFFFFF);
             EXPECT_EQ(v.KankyoColorItemColor, kButtonFace);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        auto sheet = MakeSheet(start);
        Tabs(*sheet).setCurrentIndex(c.tab);
        c.edit(*sheet);
        sheet->accept();
        EXPECT_EQ(sheet->result(), QDialog::Accepted);
        c.check(sheet->Values());
        if (c.tab != 0) {
            // Opening and accepting another page must not disturb the title base set at the start.
            EXPECT_EQ(sheet->Values().KankyoScanNameBase, "スキャン") << "the scan page is kept";
        }
    }
    EXPECT_TRUE(prompts.prompter.shown.empty());
}

// Each row puts bad input on a page and then tries to leave it by another tab and, when refused,
// by OK. The last row shows the exception: with the user's own extensions switched off, even "*.*"
// does not hold the page.
TEST_F(SettingsSheetTest, APageWithBadInputCannotBeLeft) {
    const struct {
        const char* name;
        int tab;
        std::function<void(QWidget&)> edit;
        const char* message;  // empty: the page may be left
    } cases[] = {
        {"no title base, no date, no time", 0,
         [](QWidget& d) {
             Type(d, 10160, "  ");
             Choose(d, 10161, 0);
             Choose(d, 10162, 0);
         },
         "画像のタイトル名を入力してください。"},
        {"font size 13", 2, [](QWidget& d) { Type(d, 10172, "13"); },
         "2 から 12 までの整数を入力してください。"},
        {"font size 1", 2, [](QWidget& d) { Type(d, 10172, "1"); },
         "2 から 12 までの整数を入力してください。"},
        {"margin beyond 100 mm", 4, [](QWidget& d) { Type(d, 10151, "101"); },
         "-100 から 100 までの整数を入力してください。"},
        {"own extensions on, none given", 4,
         [](QWidget& d) {
             Click(d, 1071);
             Type(d, 1073, " ");
         },
         "対象ファイルの拡張子が入力されていません。"},
        {"own extensions on, bad ones", 4,
         [](QWidget& d) {
             Click(d, 1071);
             Type(d, 1073, "*.*");
         },
         "対象ファイルの拡張子が不正です。"},
        {"own extensions off, anything goes", 4, [](QWidget& d) { Type(d, 1073, "*.*"); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded messages are shared by the rows, so the last row's must go before this one
        // is counted.
        prompts.prompter.shown.clear();
        auto sheet = MakeSheet(SettingsBlock());
        QTabWidget& tabs = Tabs(*sheet);
        tabs.setCurrentIndex(c.tab);
        c.edit(*sheet);
        // The target must be a different tab, or nothing would change and no check would run.
        const int other = c.tab == 5 ? 6 : 5;
        tabs.setCurrentIndex(other);
        const bool refused = *c.message != '\0';
        // When refused, the sheet goes back to the page with the bad input.
        EXPECT_EQ(tabs.currentIndex(), refused ? c.tab : other);
        EXPECT_EQ(prompts.prompter.texts(),
                  refused ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        // The accepted row stops here, since OK would rightly succeed for it.
        if (!refused) continue;
        sheet->accept();
        EXPECT_NE(sheet->result(), QDialog::Accepted) << "OK checks the page shown";
    }
}

TEST_F(SettingsSheetTest, FontSizeTakesTwoCharactersAndTheLimitStaysHidden) {
    auto sheet = MakeSheet(SettingsBlock());
    Tabs(*sheet).setCurrentIndex(2);
    // The stored default of 120 appears as 12, and the limit of two characters matches the largest
    // size allowed.
    EXPECT_EQ(Find<QLineEdit>(*sheet, 10172)->text(), "12");
    EXPECT_EQ(Find<QLineEdit>(*sheet, 10172)->maxLength(), 2);
    EXPECT_TRUE(Find<QLineEdit>(*sheet, 10173)->isHidden());
}

TEST_F(SettingsSheetTest, WithoutTheOcrProductItsProgramButtonsAreOffAndMinusOneIsStored) {
    SettingsBlock start;
    // A stored choice of program, which must give way when no product is there. The fixture's
    // product class is still 0 in this test.
    start.KankyoOCRProgram = 1;
    auto sheet = MakeSheet(start);
    Tabs(*sheet).setCurrentIndex(3);
    for (int id : {10140, 10141}) {
        EXPECT_FALSE(Find<QAbstractButton>(*sheet, id)->isEnabled());
        EXPECT_FALSE(Find<QAbstractButton>(*sheet, id)->isChecked());
    }
    sheet->accept();
    // The old choice of 1 is replaced by -1, meaning no program.
    EXPECT_EQ(sheet->Values().KankyoOCRProgram, -1);
}

// The settings command of the main frame over fakes.
class SettingsCommandTest : public ::testing::Test {
protected:
    // The application must exist before the frame, and the folders are set up before it too.
    // Events are processed and the log cleared last, so the calls made while starting do not show
    // up in a test's expected log.
    void SetUp() override {
        testing_support::EnsureApplication();
        ASSERT_TRUE(InitAppFolders(prefix / "bin/mortenab"));
        frame = std::make_unique<CMainFrame>(router, profile, shell.services);
        QCoreApplication::processEvents();
        shell.document.folderPath = "/desk/folder";
        shell.log.clear();
    }

    // Runs the settings command while `answer` works the sheet.
    void RunSheet(const std::function<void(QWidget& sheet)>& answer) {
        bool answered = false;
        // OnCommand returns only after the modal sheet has closed, so the answer is queued
        // beforehand and runs inside the sheet's own loop. It must end the sheet by clicking 1 for
        // OK or 2 for Cancel. The captured locals stay valid because this function is still
        // waiting.
        QTimer::singleShot(0, [&] {
            QWidget* sheet = QApplication::activeModalWidget();
            ASSERT_NE(sheet, nullptr);
            answer(*sheet);
            answered = true;
        });
        frame->OnCommand(kCmdSettings);
        // Shows that a sheet really opened and was worked; without it a command that did nothing
        // would pass.
        EXPECT_TRUE(answered);
        EXPECT_FALSE(frame->Requests.RequestsBusy) << "drained at the end";
    }

    TempDir prefix;
    TempDir dir;
    ProfileStore profile{dir / "MortenaB.conf"};
    testing_support::FakeShell shell;
    testing_support::RecordingPrompterScope prompts;
    CommandRouter router;
    // Declared last, so it is destroyed before the router, the profile and the fake shell it was
    // made with.
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(SettingsCommandTest, CancelUndoesTheLiveColoursAndSavesNothing) {
    // Neither colour is a default, so both the live change to white and its undoing can be seen.
    frame->Settings.KankyoColorBackColor = 0x00112233;
    frame->Settings.KankyoColorItemColor = 0x00445566;
    RunSheet([this](QWidget& sheet) {
        sheet.findChild<QTabWidget*>()->setCurrentIndex(6);
        Click(sheet, 1203);
        EXPECT_EQ(frame->Settings.KankyoColorBackColor, 0x00FFFFFF) << "shown at once";
        Click(sheet, 2);
    });
    EXPECT_EQ(frame->Settings.KankyoColorBackColor, 0x00112233);
    EXPECT_EQ(frame->Settings.KankyoColorItemColor, 0x00445566);
    // The fallback -5 is no value these settings take, so getting it back means the key was never
    // written.
    EXPECT_EQ(profile.GetInt("KankyoColorBackColor", -5), -5);
    // The pane was not rebuilt for the cancelled sheet.
    EXPECT_TRUE(shell.log.empty());
}

TEST_F(SettingsCommandTest, OkSavesAndRebuildsThePaneOnlyWhenItsLookChanged) {
    // The expected log holds the calls to the pane. A new font size of 10 first sets the captions
    // to 100 and then makes the list again, the extension display only makes the list again, and
    // viewer settings cause no call.
    const struct {
        const char* name;
        std::function<void(QWidget&)> edit;
        CallLog log;
    } cases[] = {
        {"viewer settings only",
         [](QWidget& sheet) {
             sheet.findChild<QTabWidget*>()->setCurrentIndex(5);
             Click(sheet, 1041);
         },
         {}},
        {"font size in thumbnails",
         [](QWidget& sheet) {
             sheet.findChild<QTabWidget*>()->setCurrentIndex(2);
             Type(sheet, 10172, "10");
         },
         {"SetThumbnailCaptionFontSize 100", "MakeListForThumbView /desk/folder/"}},
        {"extension display",
         [](QWidget& sheet) {
             sheet.findChild<QTabWidget*>()->setCurrentIndex(2);
             Click(sheet, 10171);
         },
         {"MakeListForThumbView /desk/folder/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell.log.clear();
        // Each row starts from the defaults, so a change made by the row before cannot hide or
        // cause a rebuild.
        frame->Settings = SettingsBlock();
        RunSheet([&](QWidget& sheet) {
            c.edit(sheet);
            Click(sheet, 1);
        });
        EXPECT_EQ(shell.log, c.log);
    }
    // The first row had saved 1 here. The later rows began with defaults and wrote the whole
    // block, so it is 0 again.
    EXPECT_EQ(profile.GetInt("KankyoViewerConfirm", -5), 0) << "each OK saved the whole block";
    EXPECT_EQ(profile.GetInt("KankyoShowExtMode", -5), 1);
    // A second store reads the file itself, so the value is on disk and not just in the first
    // store's memory.
    EXPECT_EQ(ProfileStore(dir / "MortenaB.conf").GetInt("KankyoShowExtMode", -5), 1)
        << "written to the file";
}

// The OCR page asks for the installed OCR product: its program buttons are
// usable with a product of version 5, and off without one.
TEST_F(SettingsCommandTest, TheOcrPageFollowsTheInstalledProduct) {
    TempDir product;
    // An empty file is enough for the product to count as installed; the settings file written
    // below points to its folder.
    testing_support::WriteFile(product / "e_lettrix.exe", "");
    const std::string ini = *GetWindowsFolder() + "E_Lettrix.ini";
    const struct {
        const char* name;
        std::string settings;  // "E_Lettrix.ini", empty: none
        bool usable;
    } cases[] = {
        {"version 5", "[E_LETTRIX]\nINSTPATH=" + product.path() + "\nVERSION=5.0\n", true},
        {"no product", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row wrote. Removing a file that is not there is no error, so
        // the first row passes as well.
        std::filesystem::remove(ini);
        if (!c.settings.empty()) testing_support::WriteFile(ini, c.settings);
        // No program is chosen at the start of either row, so a checked button comes from the
        // sheet's own choice.
        frame->Settings.KankyoOCRProgram = -1;
        RunSheet([&](QWidget& sheet) {
            sheet.findChild<QTabWidget*>()->setCurrentIndex(3);
            for (int id : {10140, 10141})
                EXPECT_EQ(Find<QAbstractButton>(sheet, id)->isEnabled(), c.usable) << id;
            // With the product present and nothing stored, the sheet preselects this program.
            // Without the product neither button can be used and this one stays unchecked.
            EXPECT_EQ(Find<QAbstractButton>(sheet, 10141)->isChecked(), c.usable);
            // Cancelling keeps the preselected program out of the frame's settings.
            Click(sheet, 2);
        });
    }
    // Takes the product's settings away again, so a later test does not find them.
    std::filesystem::remove(ini);
}

}  // namespace
