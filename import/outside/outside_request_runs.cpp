/*
 * Passes each queued request, with the host, to a free function inside Guarded.
 */
#include "import/outside/outside_request_runs.h"

#include "import/files/guarded_import.h"
#include "import/outside/outside_requests.h"

void OutsideRequestRuns::RunFb2Migration(const std::string& request) {
    // The leading "::" is needed: unqualified, the name would find this one-argument member.
    Guarded([&] { ::RunFb2Migration(host_, request); });
}

void OutsideRequestRuns::RunQlpImport(const std::string& request) {
    Guarded([&] { ::RunQlpImport(host_, request); });
}

void OutsideRequestRuns::RunCommandLineImport(const std::string& request) {
    Guarded([&] { ::RunCommandLineImport(host_, request); });
}
