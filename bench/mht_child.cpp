// The process the web archive benchmark times against its outside peers:
//   mht_child text PAGE TEXT     the page's text, as the search makes it
//   mht_child unpack MIME FOLDER the text parts of a MIME file
#include <cstring>
#include <string>

#include "import/html_text.h"
#include "import/mime_unpacker.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    if (std::strcmp(argv[1], "text") == 0) return ConvertHtmlToText(argv[2], argv[3]) ? 0 : 1;
    if (std::strcmp(argv[1], "unpack") == 0) return UnpackMhtFile(argv[2], argv[3]) ? 0 : 1;
    return 2;
}
