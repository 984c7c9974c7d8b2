/*
 * Files a request by its kind: a hot scan only sets a flag, so repeats change nothing, while the
 * other kinds append their command line and keep their order of arrival.
 */
#include "app/request_queues.h"

void RequestQueues::Add(const HandOverRequest& request) {
    switch (request.kind) {
        case RequestKind::HotScan:
            HotScanPending = true;
            break;
        case RequestKind::Migration:
            MigrationQueue.push_back(request.commandLine);
            break;
        case RequestKind::ImportDescription:
            ImportDescriptionQueue.push_back(request.commandLine);
            break;
        case RequestKind::CommandLineImport:
            CommandLineQueue.push_back(request.commandLine);
            break;
        case RequestKind::None:
            break;
    }
}
