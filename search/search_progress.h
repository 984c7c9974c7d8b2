// What a search run reports while it works and how it learns of a cancel:
// the search sheet hands in its progress dialog, tests a fake. The search
// database calls it; the cancel check is also the one the full-text driver's
// text extractor polls while an office document is converted.
#pragma once

#include <string>

namespace search {

class SearchProgress {
public:
    virtual ~SearchProgress() = default;

    // Lets pending window events run and answers (and forgets) whether the
    // user asked to cancel.
    virtual bool CheckCancel() = 0;
    // Shows the number of hits found so far.
    virtual void SetHitCount(int hits) = 0;
    // Shows "done / total".
    virtual void SetProgressCount(int done, int total) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
};

}  // namespace search
