#include "import/html_page_capture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <span>
#include <thread>

#include "app/core/work_folders.h"
#include "platform/atomic_file.h"
#include "platform/imaging/bitmap_dc.h"
#include "platform/imaging/imaging_control.h"
#include "platform/paths.h"

namespace {

constexpr std::string_view kPictureName = "page.png";
constexpr std::chrono::milliseconds kPollStep{5};
constexpr imaging::ColorRef kWhite = 0xFFFFFF;
// A picture of 800 x 800 pixels is far below this; anything larger is no
// picture the renderer drew.
constexpr std::size_t kMaxPictureBytes = std::size_t{64} << 20;

// The profile's settings: scripts are blocked for every page.
constexpr std::string_view kProfilePreferences =
    R"({"profile":{"default_content_setting_values":{"javascript":2}}})";

// The profile folder with its settings in place; empty when it cannot be
// written.
std::string MakeProfile(const std::string& folder) {
    const std::string profile = platform::JoinPath(folder, "profile");
    const std::string settings = platform::JoinPath(profile, "Default");
    if (::mkdir(profile.c_str(), 0700) != 0 || ::mkdir(settings.c_str(), 0700) != 0) return {};
    if (!platform::WriteFileAtomically(platform::JoinPath(settings, "Preferences"),
                                       kProfilePreferences))
        return {};
    return profile;
}

// A new 800 x 800 24-bit image in `control` with the picture's top-left part
// on white; false, with the control untouched, when the picture cannot be
// read.
bool DrawPicture(imaging::ImagingControl& control, const std::string& picture) {
    const std::optional<std::string> bytes = platform::ReadFileBytes(picture, kMaxPictureBytes);
    if (!bytes || bytes->size() >= kMaxPictureBytes) return false;
    imaging::ImagingControl rendered;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    if (rendered.LoadMemory(std::span(data, bytes->size()), 24, 0, 1) != imaging::kStatusOk)
        return false;
    control.SetBitmap(nullptr);
    if (control.CreateBitmap(kHtmlPictureSide, kHtmlPictureSide, 24) != imaging::kStatusOk)
        return false;
    control.Fill(kWhite);
    const bool drawn = control.GetBitmapDC().SetDIBitsToDevice(0, 0, rendered.GetDIB().bytes());
    control.ReleaseBitmapDC();
    return drawn;
}

}  // namespace

HtmlRenderer HtmlRenderer::Installed() {
    HtmlRenderer renderer;
    renderer.program = platform::FindProgram("chromium");
    renderer.workArea = GetTempDir();
    renderer.tempDir = GetTempDir();
    return renderer;
}

std::vector<std::string> HtmlRenderer::Arguments(const std::string& page,
                                                 const std::string& profile,
                                                 const std::string& picture) const {
    const std::string side = std::to_string(kHtmlPictureSide);
    std::vector<std::string> arguments{
        "--headless", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--disable-extensions", "--user-data-dir=" + profile,
        // No network: every host name resolves to nothing, and every address,
        // the machine's own included, is asked of a proxy that is not there.
        "--host-resolver-rules=MAP * ~NOTFOUND", "--proxy-server=http://proxy.invalid:1",
        "--proxy-bypass-list=<-loopback>", "--window-size=" + side + "," + side,
        "--hide-scrollbars", "--timeout=" + std::to_string(budget.count()),
        "--screenshot=" + picture};
    // The renderer's sandbox refuses to start as root; a root session has no
    // sandbox to lose.
    if (::geteuid() == 0) arguments.emplace_back("--no-sandbox");
    arguments.push_back(platform::FileUrl(page));
    return arguments;
}

HtmlPageCapture::HtmlPageCapture(HtmlRenderer renderer) : renderer_(std::move(renderer)) {}

HtmlPageCapture::~HtmlPageCapture() = default;

bool HtmlPageCapture::Start(imaging::ImagingControl& control, const std::string& page) {
    Cancel();
    state_ = State::Failed;
    control_ = &control;
    const std::string absolute = platform::CanonicalPath(page);
    if (renderer_.program.empty() || renderer_.workArea.empty() ||
        platform::KindOf(absolute) != platform::EntryKind::File) {
        return false;
    }
    folder_ = std::make_unique<CaptureFolder>(renderer_.workArea);
    const std::string profile =
        folder_->path().empty() ? std::string() : MakeProfile(folder_->path());
    if (profile.empty() ||
        !process_.Start({.program = renderer_.program,
                         .arguments = renderer_.Arguments(
                             absolute, profile, platform::JoinPath(folder_->path(), kPictureName)),
                         .home = folder_->path(),
                         .timeout = renderer_.timeout,
                         .tempDir = renderer_.tempDir})) {
        folder_.reset();
        return false;
    }
    started_ = std::chrono::steady_clock::now();
    state_ = State::Running;
    return true;
}

HtmlPageCapture::State HtmlPageCapture::Poll() {
    if (state_ != State::Running) return state_;
    if (process_.Poll() == platform::OutsideState::Running) {
        // A page that never finished loading is drawn once its budget is up,
        // but the renderer may then stay (held by what still loads): a whole
        // picture written past the budget ends the capture there.
        if (PastBudget() &&
            DrawPicture(*control_, platform::JoinPath(folder_->path(), kPictureName))) {
            return Finish(State::Drawn);
        }
        return state_;
    }
    // A renderer that drew the page but did not end (held by a file it
    // still reads) is killed at its time-out; its picture counts.
    const bool ended = process_.Succeeded() || process_.State() == platform::OutsideState::TimedOut;
    const bool drawn =
        ended && DrawPicture(*control_, platform::JoinPath(folder_->path(), kPictureName));
    return Finish(drawn ? State::Drawn : State::Failed);
}

// The budget with a second's grace for drawing and writing the picture.
bool HtmlPageCapture::PastBudget() const {
    return std::chrono::steady_clock::now() - started_ > renderer_.budget + std::chrono::seconds(1);
}

HtmlPageCapture::State HtmlPageCapture::Finish(State state) {
    process_.Kill();
    folder_.reset();
    state_ = state;
    return state_;
}

void HtmlPageCapture::Cancel() {
    if (state_ == State::Running) Finish(State::Failed);
}

int RunHtmlCapture(imaging::ImagingControl& control, const std::string& page,
                   const HtmlRenderer& renderer) {
    HtmlPageCapture capture(renderer);
    if (!capture.Start(control, page)) return 2;
    while (capture.Poll() == HtmlPageCapture::State::Running)
        std::this_thread::sleep_for(kPollStep);
    return capture.GetState() == HtmlPageCapture::State::Drawn ? 1 : 2;
}
