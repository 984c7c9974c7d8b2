// libScanFront.so over the SANE manager and its test backend, end to end:
// the scan calls of the main program deliver their pages to a widget as the
// page message, through the source's own dialog (pressed by the manager) or
// through the immediate scan with the saved conditions.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/global_block.h"
#include "platform/private_messages.h"
#include "platform/private_profile.h"
#include "platform/registered_messages.h"
#include "tests/scanfront/modal_dialog_hook.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"
#include "tests/twaindsm/sane_manager.h"
#include "twainport/scanner_settings_folder.h"

namespace {

const std::string kSource = "Noname frontend-tester";

// A widget that keeps every page message it gets: the code and, for a
// page, its bit count; it frees the blocks.
class PageReceiver final : public QWidget {
public:
    struct Received {
        std::intptr_t code;
        int bits;
        friend bool operator==(const Received&, const Received&) = default;
    };

    bool event(QEvent* event) override {
        const platform::PrivateMessageEvent* message = platform::AsPrivateMessage(event);
        if (message == nullptr || message->message() != pageMessage_) return QWidget::event(event);
        void* block = reinterpret_cast<void*>(message->lParam());
        int bits = 0;
        if (message->wParam() == 1 && GlobalBlockSize(block) >= 40) {
            std::uint16_t bitCount = 0;
            std::memcpy(&bitCount, static_cast<const char*>(GlobalBlockData(block)) + 14, 2);
            bits = bitCount;
        }
        GlobalBlockFree(block);
        received.push_back({message->wParam(), bits});
        return true;
    }

    std::vector<Received> received;

private:
    int pageMessage_ = platform::RegisterMessageName("SENDTWAINPORTDRVMESSAGE");
};

using Received = PageReceiver::Received;

// `count` pages of `bits`, then the end code.
std::vector<Received> Pages(int count, int bits, std::intptr_t end) {
    std::vector<Received> run(count, Received{1, bits});
    run.push_back({end, 0});
    return run;
}

class ScanOverSaneTest : public ::testing::Test {
protected:
    ScanOverSaneTest() {
        EXPECT_NE(library_, nullptr) << ::dlerror();
        // A dialog that never ends is closed, so that a fault fails the test
        // instead of hanging it.
        watchdog_.setInterval(60000);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == "twainSourceDialog") widget->close();
            }
        });
        watchdog_.start();
    }
    ~ScanOverSaneTest() override {
        if (library_ != nullptr) ::dlclose(library_);
    }

    template <typename Function>
    Function Get(const char* name) const {
        return reinterpret_cast<Function>(::dlsym(library_, name));
    }

    // The scanner choice: TWAIN with the front end's own dialog, the test
    // source as the default, and the conditions the panel saved.
    void WriteSettings() const {
        const std::string ini =
            *twainport::ScannerSettingsPath(twainport::ScannerSettingsFile::TwainScannerIni);
        const auto put = [&](const char* section, const char* key, const char* value) {
            ASSERT_TRUE(platform::profile::WriteString(section, key, value, ini));
        };
        put("SCANNER SET", "SCANNER TYPE", "1");
        put("Current Source Sec", "SourceName", kSource.c_str());
        put("CTL PANEL", "ADF", "1");
        put("CTL PANEL", "SCAN DPI", "300");
        put("PREVIEW", "RECT", "0,250,0,250");
        put("PREVIEW", "FULLRECT", "0,1000,0,1000");
    }

    int ReadScanner(int mode) {
        return Get<int (*)(void*, void*, int, int)>("ReadScannerAPI")(&receiver_, nullptr, mode,
                                                                      15);
    }

    QApplication& application_ = testing_support::EnsureApplication();
    testing_support::TempDir config_;
    testing_support::ScopedEnvironment configHome_{"XDG_CONFIG_HOME", config_.path()};
    testing_support::ScopedEnvironment manager_{"MORTENAB_TWAIN_DSM", TWAINDSM_LIBRARY};
    testing_support::RecordingPrompterScope prompts_;
    twaindsm_test::SaneManager backend_;
    void* library_ = ::dlopen(SCANFRONT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    PageReceiver receiver_;
    QTimer watchdog_;
};

// A device the manager has not listed is not registered yet: the first
// immediate scan goes through the source's own dialog, whose listing
// registers it; the next one scans the feeder's ten pages at once.
TEST_F(ScanOverSaneTest, ImmediateScanOfANewDeviceFirstGoesThroughTheSourceDialog) {
    WriteSettings();
    Get<int (*)(unsigned, int, int)>("SetScanTypeOption")(0, 0x40, 0);
    {
        testing_support::ScopedEnvironment presses("MORTENAB_DSM_AUTOSCAN", "1");
        EXPECT_EQ(ReadScanner(-100), 1);
    }
    EXPECT_EQ(receiver_.received, Pages(1, 1, 2));
    receiver_.received.clear();
    EXPECT_EQ(ReadScanner(-100), 1);
    EXPECT_EQ(receiver_.received, Pages(10, 1, 2));
    EXPECT_TRUE(prompts_.prompter.texts().empty());
    EXPECT_TRUE(receiver_.isEnabled());
}

// A scan with the dialog shows the front end's own dialog: a prescan fills
// the preview; the feeder then gives the nine pages the device has left
// after the prescan's start, and "終了" ends the run.
TEST_F(ScanOverSaneTest, TheDialogPrescansThenScansTheFeederUntilItIsEmpty) {
    WriteSettings();
    bool previewShown = false;
    std::size_t pagesBeforeEnd = 0;
    scanfront_testing::WhenModalDialogShows("ScannerDlg", [&](QDialog& dialog) {
        const auto button = [&](const char* name) {
            return dialog.findChild<QAbstractButton*>(name);
        };
        QTest::mouseClick(button("c1022"), Qt::LeftButton);
        auto* preview = dialog.findChild<QWidget*>("c1011");
        const QImage shown = preview->grab().toImage();
        previewShown = shown.pixelColor(2, 2) == QColor(Qt::black);
        QAbstractButton* feeder = button("c1020");
        // On the box: a check's label takes no click beyond its text.
        if (!feeder->isChecked())
            QTest::mouseClick(feeder, Qt::LeftButton, Qt::NoModifier,
                              QPoint(4, feeder->height() / 2));
        QTest::mouseClick(button("c1023"), Qt::LeftButton);
        pagesBeforeEnd = receiver_.received.size();
        QTest::mouseClick(button("c1025"), Qt::LeftButton);
    });
    // Listing the sources registers the device, as the driver dialog does.
    void* list = nullptr;
    EXPECT_EQ(Get<int (*)(void*, void**)>("GetTwainSource")(&receiver_, &list), 2);
    GlobalBlockFree(list);
    EXPECT_EQ(ReadScanner(-1), 1);
    EXPECT_TRUE(previewShown);
    EXPECT_EQ(pagesBeforeEnd, 9u);
    ASSERT_EQ(receiver_.received.size(), 10u);
    EXPECT_EQ(receiver_.received.back().code, 2);
    EXPECT_TRUE(prompts_.prompter.texts().empty());
    EXPECT_TRUE(receiver_.isEnabled());
}

TEST_F(ScanOverSaneTest, SourceUserInterfaceScanDeliversEveryPressOfScan) {
    testing_support::ScopedEnvironment presses("MORTENAB_DSM_AUTOSCAN", "3");
    Get<int (*)(unsigned, int, int)>("SetScanTypeOption")(2, 0x40, 0);
    const auto scan =
        Get<int (*)(void*, void*, const char*, int, int)>("ReadTwainScannerWithTwainGUI");
    EXPECT_EQ(scan(&receiver_, nullptr, kSource.c_str(), -1, 15), 1);
    EXPECT_EQ(receiver_.received, Pages(3, 8, 2));
    EXPECT_TRUE(receiver_.isEnabled());
}

// The driver dialog lists the backend's devices, which the listing
// registers, so that the front end's own dialog may be chosen for them; with
// it left unchosen, a scan goes through the source's own dialog and
// delivers every press of "Scan".
TEST_F(ScanOverSaneTest, TheDriverDialogChoosesATestSourceForTheNextScan) {
    std::vector<std::string> listed;
    bool checkEnabled = false;
    scanfront_testing::WhenModalDialogShows("ScannerDriverDlg", [&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("c1021");
        for (int i = 0; i < list->count(); ++i)
            listed.push_back(list->item(i)->text().toStdString());
        const QList<QListWidgetItem*> found =
            list->findItems(QString::fromStdString(kSource), Qt::MatchExactly);
        if (found.isEmpty()) return dialog.reject();
        list->setCurrentItem(found.front());
        checkEnabled = dialog.findChild<QCheckBox*>("c1001")->isEnabled();
        QTest::mouseClick(dialog.findChild<QPushButton*>("c1"), Qt::LeftButton);
    });
    char name[100] = "";
    char dll[100] = "";
    int model = 0;
    int type = 0;
    EXPECT_EQ(Get<int (*)(int*, char*, char*, int*)>("SetScannerDlgAPI")(&type, name, dll, &model),
              2);
    EXPECT_EQ(listed, (std::vector<std::string>{kSource, kSource + " #2"}));
    EXPECT_TRUE(checkEnabled) << "listing registered the source";
    EXPECT_EQ(name, kSource);
    EXPECT_EQ(model, 1008);

    testing_support::ScopedEnvironment presses("MORTENAB_DSM_AUTOSCAN", "3");
    EXPECT_EQ(ReadScanner(-1), 1);
    ASSERT_EQ(receiver_.received.size(), 4u);
    EXPECT_EQ(receiver_.received.back().code, 2);
    EXPECT_TRUE(prompts_.prompter.texts().empty());
}

}  // namespace
