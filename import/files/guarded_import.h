// Runs one piece of import work so that no exception leaves the import: an
// exception ends the work as stopped, with the reason told to the user.
#pragma once

#include <exception>
#include <new>

#include "platform/prompter.h"

// `work` returns a result; `stopped` is the result of work that an exception
// ended.
template <typename Result, typename Work>
Result Guarded(Result stopped, Work&& work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        platform::Warn("メモリが不足しています。\n処理を中断します。", {},
                       platform::Raise::MainWindow);
    } catch (const std::exception&) {
        platform::Inform("インポート中にエラーが発生しました。\n処理を中断します。", {},
                         platform::Raise::MainWindow);
    }
    return stopped;
}

// Work without a result.
template <typename Work>
void Guarded(Work&& work) {
    Guarded(false, [&] {
        work();
        return true;
    });
}
