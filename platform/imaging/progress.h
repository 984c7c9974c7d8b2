// Progress of a long image operation, reported as a percentage to the
// control's progress event.
#pragma once

#include <functional>

namespace imaging {

using ProgressFn = std::function<void(int percent)>;

// Turns "row r of n done" into calls of the progress function, once per
// percent; does nothing when the function is empty.
class RowProgress {
public:
    RowProgress(const ProgressFn& report, int rows) : report_(report), rows_(rows) {}

    void Row(int done) {
        if (!report_ || rows_ <= 0) return;
        const int percent = static_cast<int>(static_cast<long long>(done) * 100 / rows_);
        if (percent != last_) {
            last_ = percent;
            report_(percent);
        }
    }

private:
    const ProgressFn& report_;
    int rows_;
    int last_ = -1;
};

}  // namespace imaging
