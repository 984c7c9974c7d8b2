// Runs one piece of import work so that no exception leaves the import: an
// exception ends the work as stopped, with the reason told to the user.
#pragma once

#include <exception>
#include <new>

#include "app/document/import_service.h"
#include "platform/prompter.h"

template <typename Work>
int Guarded(Work&& work) {
    const auto tell = [](const char* text, platform::PromptIcon icon) {
        platform::CurrentPrompter().notify({text, "", icon, true});
        return kImportStopped;
    };
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return tell("メモリが不足しています。\n処理を中断します。", platform::PromptIcon::Warning);
    } catch (const std::exception&) {
        return tell("インポート中にエラーが発生しました。\n処理を中断します。",
                    platform::PromptIcon::None);
    }
}
