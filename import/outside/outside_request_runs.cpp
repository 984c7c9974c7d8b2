#include "import/outside/outside_request_runs.h"

#include "import/files/guarded_import.h"
#include "import/outside/outside_requests.h"

namespace {

template <typename Work>
void GuardedRun(Work&& work) {
    Guarded([&] {
        work();
        return kImportDone;
    });
}

}  // namespace

void OutsideRequestRuns::RunFb2Migration(const std::string& request) {
    GuardedRun([&] { ::RunFb2Migration(host_, request); });
}

void OutsideRequestRuns::RunQlpImport(const std::string& request) {
    GuardedRun([&] { ::RunQlpImport(host_, request); });
}

void OutsideRequestRuns::RunCommandLineImport(const std::string& request) {
    GuardedRun([&] { ::RunCommandLineImport(host_, request); });
}
