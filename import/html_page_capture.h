// The picture of an HTML page that its thumbnail is made from: the page is
// drawn by a renderer program (headless Chromium) run as an outside process,
// 800 x 800 pixels of it from the top left, and the picture becomes a new
// 800 x 800 24-bit image of the imaging control. The renderer opens the page
// as a file URL with a private profile and HOME in a folder of its own, runs
// no script and reaches no network; it is given a time budget after which it
// draws the page as far as it got, and a hard time-out after which its
// process group is killed. The capture never blocks: Start, then Poll until
// it has ended (the capture dialog polls when the program ends, and on its
// timer for the time-out; RunHtmlCapture waits for it).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "import/capture_folder.h"
#include "platform/outside_process.h"

namespace imaging {
class ImagingControl;
}  // namespace imaging

// The side of the square picture of a page, in pixels.
inline constexpr int kHtmlPictureSide = 800;

// The renderer program and how it is run. A program given in its place is
// run with the same arguments: it draws the page named by the last argument
// (a file URL) into the PNG file named by "--screenshot=".
struct HtmlRenderer {
    std::string program;   // absolute path; empty when not installed
    std::string workArea;  // where each capture's private folder is made
    std::string tempDir;   // the renderer's TMPDIR: the program's private one
    // How long the page may load before it is drawn as far as it got.
    std::chrono::milliseconds budget{5000};
    // When the renderer is killed, drawn or not.
    std::chrono::milliseconds timeout{30000};

    // Chromium as installed, each capture's folder in the program's temporary
    // folder (emptied at start, so a crashed run leaves nothing behind).
    static HtmlRenderer Installed();

    // The arguments that draw `page` (an absolute path) into `picture`, with
    // the profile folder `profile`.
    std::vector<std::string> Arguments(const std::string& page, const std::string& profile,
                                       const std::string& picture) const;
};

class HtmlPageCapture {
public:
    enum class State { Idle, Running, Drawn, Failed };

    explicit HtmlPageCapture(HtmlRenderer renderer);
    ~HtmlPageCapture();
    HtmlPageCapture(const HtmlPageCapture&) = delete;
    HtmlPageCapture& operator=(const HtmlPageCapture&) = delete;

    // Starts drawing `page` for `control`, which must outlive the capture:
    // false, with nothing started and the control untouched, when the page
    // is no file or the renderer is not installed or cannot be started.
    bool Start(imaging::ImagingControl& control, const std::string& page);
    // Moves the capture on without waiting. Drawn once the picture is in the
    // control; Failed, with the control untouched, when the renderer failed,
    // drew nothing readable or was killed at its time-out.
    State Poll();
    // Ends the capture at once; its renderer is killed.
    void Cancel();

    State GetState() const { return state_; }
    // A descriptor that becomes readable once the renderer has ended, the
    // moment to Poll; -1 when none is running or the system offers none.
    int EndDescriptor() const { return process_.EndDescriptor(); }

private:
    State Finish(State state);
    bool PastBudget() const;

    HtmlRenderer renderer_;
    std::chrono::steady_clock::time_point started_;
    // The renderer goes before the folder it writes into.
    std::unique_ptr<CaptureFolder> folder_;
    platform::OutsideProcess process_;
    imaging::ImagingControl* control_ = nullptr;
    State state_ = State::Idle;
};

// Draws `page` into `control` and waits for the end (no window): 1 when it
// was drawn, 2 otherwise, as the capture dialog answers.
int RunHtmlCapture(imaging::ImagingControl& control, const std::string& page,
                   const HtmlRenderer& renderer);
