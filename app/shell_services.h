// The services of other parts of the program that the shell calls, bound by
// the program (to the real ones where they exist) and by tests (to fakes).
#pragma once

class FrameDocument;
class RequestRuns;
class ScanPipeline;
class ScannerFrontEnd;
class SearchService;
class ViewerService;

struct ShellServices {
    FrameDocument& document;
    ViewerService& viewer;
    ScannerFrontEnd& scanner;
    SearchService& search;
    RequestRuns& requests;
    ScanPipeline& scanning;
};
