// What the drain of queued requests asks of the import: the runs of the
// three kinds of import request, each given the request's command line as
// it was queued (already taken out of its queue) and run to its end,
// failures told to the user. The program binds the outside import
// (import/outside/outside_request_runs.h); tests bind fakes.
#pragma once

#include <string>

class RequestRuns {
public:
    virtual ~RequestRuns() = default;

    // A migration of the earlier product's data: "/FB2.Import" and the
    // quoted path of its list file.
    virtual void RunFb2Migration(const std::string& request) = 0;
    // An import description: "/Import" and the quoted name of a description
    // file in the import work folder.
    virtual void RunQlpImport(const std::string& request) = 0;
    // Files to import: absolute paths, each in double quotes.
    virtual void RunCommandLineImport(const std::string& request) = 0;
};
