// The source's own dialog as the manager sees it: shown while the source is
// enabled with its user interface, it asks for a page ("scan") or for the
// source to be closed ("close"). The Qt dialog stands behind it in
// libtwaindsm.so; the manager owns the object while the source is enabled.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace twaindsm {

class SourceUserInterface {
public:
    struct Actions {
        std::function<void()> scan;
        std::function<void()> close;
    };

    virtual ~SourceUserInterface() = default;
    // Whether the user may ask for the next page now (not while one is
    // being scanned or transferred).
    virtual void SetReady(bool ready) = 0;
};

// Makes the dialog of the source `title` over the application's window
// `parent` (which may be null), describing the settings in `summary`; null
// when no dialog can be shown.
using SourceUserInterfaceMaker = std::function<std::unique_ptr<SourceUserInterface>(
    const std::string& title, const std::string& summary, void* parent,
    SourceUserInterface::Actions actions)>;

}  // namespace twaindsm
