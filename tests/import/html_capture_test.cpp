// The picture of an HTML page for its thumbnail: a renderer program draws
// the page and the picture becomes an 800 x 800 24-bit image of the imaging
// control. Stand-in renderers (quick, slow to load, crashing, hanging,
// drawing nothing readable) pin the process handling; headless Chromium
// itself pins the colours, the file URL, and that the page runs no script
// and reaches no network.
#include "import/html_page_capture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "import/dlg_html_capture.h"
#include "platform/imaging/imaging_control.h"
#include "tests/support/qt_application.h"
#include "tests/support/test_environment.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kWhite = 0xFFFFFFFF;

QRgb PixelAt(const imaging::ImagingControl& control, int x, int y) {
    return control.GetBitmap()->pixels.pixel(x, y) | 0xFF000000;
}

// A stand-in renderer: a shell script that finds the picture's name in
// "--screenshot=", keeps its arguments in "arguments", then runs `body`.
std::string Renderer(const TempDir& dir, const std::string& name, const std::string& body) {
    const std::string program = dir / name;
    WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir / "arguments" +
                           "'\nfor a; do case $a in --screenshot=*) out=${a#--screenshot=};; "
                           "esac; done\n" +
                           body + "\n");
    ::chmod(program.c_str(), 0755);
    return program;
}

class HtmlCaptureTest : public ::testing::Test {
protected:
    HtmlCaptureTest() {
        testing_support::EnsureApplication();
        ::mkdir(renderer.workArea.c_str(), 0700);
        // A 1000 x 600 picture: red on its left half, green on its right.
        QImage picture(1000, 600, QImage::Format_RGB32);
        picture.fill(kGreen);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 500; ++x)
                picture.setPixel(x, y, kRed);
        picture.save(QString::fromStdString(dir / "picture.png"));
        WriteFile(page, "<html><body>page</body></html>");
        // The control holds an image the failures must leave alone.
        control.CreateBitmap(10, 10, 8);
    }

    // Runs the capture with a stand-in renderer running `body`.
    int Capture(const std::string& body) {
        renderer.program = Renderer(dir, "renderer", body);
        return RunHtmlCapture(control, page, renderer);
    }

    // A renderer's body that draws the picture.
    std::string DrawsPicture() const { return "cp '" + dir / "picture.png" + "' \"$out\""; }

    // The control holds a new 800 x 800 24-bit image.
    bool HoldsAPicture() const {
        return control.GetBitmapWidth() == 800 && control.GetBitmapHeight() == 800 &&
               control.GetBitsPerPixel() == 24;
    }

    bool ControlUntouched() const {
        return control.GetBitmapWidth() == 10 && control.GetBitsPerPixel() == 8;
    }

    TempDir dir;
    HtmlRenderer renderer{.workArea = dir / "work", .budget = 300ms, .timeout = 3s};
    std::string page = dir / "a page #1?.html";
    imaging::ImagingControl control;
};

// The picture is cut to its top-left 800 x 800 part, and what it does not
// cover is white.
TEST_F(HtmlCaptureTest, APictureBecomesAnImageOf800By800At24Bits) {
    ASSERT_EQ(Capture(DrawsPicture()), 1);
    EXPECT_TRUE(HoldsAPicture());
    EXPECT_EQ(PixelAt(control, 10, 10), kRed);
    EXPECT_EQ(PixelAt(control, 790, 10), kGreen);
    EXPECT_EQ(PixelAt(control, 10, 700), kWhite);
    // Nothing of the capture is left in the work area.
    EXPECT_TRUE(testing_support::SortedNames(renderer.workArea).empty());
}

// The page's path was once handed to the browser as text that it parsed as
// an address: a "#" or "?" in the name cut it short, and a name could read
// as a remote address. The renderer is given the file URL of the absolute
// path, every special byte escaped, with the time budget, a private profile
// and no network.
TEST_F(HtmlCaptureTest, APagePathIsOpenedAsAFileUrlNotParsedAsAnAddress) {
    ASSERT_EQ(Capture(DrawsPicture()), 1);
    const std::string arguments = ReadFile(dir / "arguments");
    const std::string url = "file://" + dir.path() + "/a%20page%20%231%3F.html\n";
    EXPECT_TRUE(arguments.ends_with(url)) << arguments;
    for (const std::string& wanted : std::vector<std::string>{
             "--timeout=300\n", "--window-size=800,800\n",
             "--host-resolver-rules=MAP * ~NOTFOUND\n", "--proxy-bypass-list=<-loopback>\n",
             "--user-data-dir=" + renderer.workArea})
        EXPECT_NE(arguments.find(wanted), std::string::npos) << wanted;
}

// A page still loading when the budget is up is drawn as far as it got: the
// renderer draws it then, well before the time-out.
TEST_F(HtmlCaptureTest, APageNeverReadyIsDrawnWhenItsBudgetIsUp) {
    const std::string waitForBudget =
        "for a; do case $a in --timeout=*) ms=${a#--timeout=};; esac; done\n"
        "sleep $((ms / 1000)).$((ms % 1000))\n" +
        DrawsPicture();
    EXPECT_EQ(Capture(waitForBudget), 1);
    EXPECT_TRUE(HoldsAPicture());
}

// A renderer that drew the page but does not end (a page referring to a
// file that never gives its bytes holds Chromium so) is killed at the
// time-out, and its picture is used.
TEST_F(HtmlCaptureTest, ARendererStuckAfterDrawingIsKilledAndItsPictureUsed) {
    renderer.timeout = 500ms;
    EXPECT_EQ(Capture(DrawsPicture() + "\nsleep 60"), 1);
    EXPECT_TRUE(HoldsAPicture());
}

// A page still loading when its budget is up is drawn then: the capture ends
// with the picture, not at the hard time-out.
TEST_F(HtmlCaptureTest, APictureWrittenPastTheBudgetEndsTheCaptureBeforeTheTimeOut) {
    renderer.budget = 100ms;
    renderer.timeout = 60s;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Capture(DrawsPicture() + "\nsleep 120"), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
    EXPECT_TRUE(HoldsAPicture());
}

// Every failure answers 2 and leaves the control's image as it was.
TEST_F(HtmlCaptureTest, AFailingRendererAnswers2AndLeavesTheControlAlone) {
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"crash", "kill -SEGV $$"}, {"error exit after a picture", DrawsPicture() + "; exit 1"},
        {"no picture", "exit 0"},   {"not a picture", "echo nonsense > \"$out\""},
        {"hang", "sleep 60"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Capture(c.body), 2) << c.what;
        EXPECT_TRUE(ControlUntouched()) << c.what;
    }
    EXPECT_TRUE(testing_support::SortedNames(renderer.workArea).empty());
}

// A renderer that hangs is killed at the time-out with all it started.
TEST_F(HtmlCaptureTest, AHangingRendererIsKilledWithItsChildrenAtTheTimeOut) {
    renderer.timeout = 500ms;
    EXPECT_EQ(Capture("sleep 60 & echo $! > '" + dir / "child" + "'\nwait"), 2);
    const std::string child = ReadFile(dir / "child");
    ASSERT_FALSE(child.empty());
    // Gone, or a zombie left to the system to reap, once the kill has been
    // delivered (a killed process may still be on its way out for a moment).
    const std::string stat = "/proc/" + child.substr(0, child.find('\n')) + "/stat";
    std::string state;
    for (int look = 0; look < 500; ++look) {
        std::ifstream status(stat);
        std::string pid, name;
        if (!(status >> pid >> name >> state) || state == "Z") return;
        std::this_thread::sleep_for(10ms);
    }
    ADD_FAILURE() << "the renderer's child still runs: " << state;
}

TEST_F(HtmlCaptureTest, AMissingRendererOrPageAnswers2) {
    renderer.program.clear();
    EXPECT_EQ(RunHtmlCapture(control, page, renderer), 2);
    renderer.program = dir / "no such renderer";
    EXPECT_EQ(RunHtmlCapture(control, page, renderer), 2);
    renderer.program = Renderer(dir, "renderer", DrawsPicture());
    EXPECT_EQ(RunHtmlCapture(control, dir / "no such page.html", renderer), 2);
    EXPECT_TRUE(ControlUntouched());
}

TEST_F(HtmlCaptureTest, TheDialogHasNoCaptionAndAnswers1Or2) {
    renderer.program = Renderer(dir, "renderer", DrawsPicture());
    CDlgHtmlCapture dialog(nullptr, renderer);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    const QLabel* text = dialog.findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("HTMLイメージ抽出中..."));
    dialog.SetSource(control, page);
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_TRUE(HoldsAPicture());

    CDlgHtmlCapture missing(nullptr, HtmlRenderer{.workArea = renderer.workArea});
    missing.SetSource(control, page);
    EXPECT_EQ(missing.DoModal(), 2);

    // Escape during a capture stops it: 2, although the renderer would have
    // drawn the page a little later.
    renderer.timeout = 60s;
    renderer.program = Renderer(dir, "slow", "sleep 2\n" + DrawsPicture());
    CDlgHtmlCapture escaped(nullptr, renderer);
    escaped.SetSource(control, page);
    QTimer::singleShot(200, &escaped, [&escaped] { QTest::keyClick(&escaped, Qt::Key_Escape); });
    EXPECT_EQ(escaped.DoModal(), 2);
}

// A socket listening on this machine, to see whether anything connects.
class Listener {
public:
    Listener() {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(socket_, 8);
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { ::close(socket_); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int port() const { return port_; }
    bool Connected() const {
        const int connection = ::accept(socket_, nullptr, nullptr);
        if (connection >= 0) ::close(connection);
        return connection >= 0;
    }

private:
    int socket_ = -1;
    int port_ = 0;
};

// Chromium itself: the page's colours, its script not run (it would turn the
// page blue), its remote references not loaded (they would reach the
// listening socket), its name with a space and a "#" opened as it is.
TEST_F(HtmlCaptureTest, ChromiumDrawsAPageWithItsColoursButRunsNoScriptAndReachesNoNetwork) {
    const HtmlRenderer installed = HtmlRenderer::Installed();
    if (installed.program.empty()) GTEST_SKIP() << "chromium is not installed";
    renderer.program = installed.program;
    renderer.budget = 5s;
    renderer.timeout = 60s;
    const Listener listener;
    const std::string server = "http://127.0.0.1:" + std::to_string(listener.port());
    const std::string named = "http://localhost:" + std::to_string(listener.port());
    page = dir / "colours #1.html";
    WriteFile(page, "<html><head><link rel=stylesheet href='" + server +
                        "/style.css'></head>"
                        "<body style='margin:0;background:#00ff00'>"
                        "<div style='width:200px;height:200px;background:#ff0000'></div>"
                        "<img src='" +
                        named + "/picture.png'><img src='" + server +
                        "/picture.png'>"
                        "<script>document.body.style.background='#0000ff'</script></body></html>");

    ASSERT_EQ(RunHtmlCapture(control, page, renderer), 1);
    EXPECT_TRUE(HoldsAPicture());
    EXPECT_EQ(PixelAt(control, 100, 100), kRed);
    EXPECT_EQ(PixelAt(control, 600, 600), kGreen);
    EXPECT_EQ(PixelAt(control, 799, 799), kGreen);
    EXPECT_FALSE(listener.Connected());
}

}  // namespace
