// The text of a 10 MB EUC-JP web page and the text parts of a 10 MB MIME
// file, against outside programs doing the same work, each side timed as a
// process from its start until it has been reaped:
// - ConvertHtmlToText against `iconv -f EUC-JP -t UTF-8 | sed -e
//   's/<[^>]*>//g'` (two processes joined by a pipe);
// - UnpackMhtFile against python3's email package parsing the file and
//   writing the same text parts (half in base64, half in quoted-printable,
//   with pictures between them).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/peer_comparison.h"
#include "platform/atomic_file.h"
#include "platform/outside_process.h"
#include "platform/paths.h"

namespace {

// 10 << 20 is 10,485,760 bytes. Both generators test the size only before adding a whole paragraph
// or a whole pair of parts, so the files end somewhat above it.
constexpr std::size_t kTenMegabytes = 10 << 20;

// A temporary folder that holds both inputs and takes the output of both sides. The inputs are
// generated once, in the constructor, and the folder goes with everything in it when the object is
// destroyed.
class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mbbench.XXXXXX").string();
        // mkdtemp writes the final name over the X's, so the pattern has to be a mutable string.
        // path_ must be set before the two writes, which build their paths from it.
        path_ = ::mkdtemp(pattern.data());
        Write("page.htm", EucPage());
        Write("mail.eml", MimeFile());
    }
    ~Scratch() { std::filesystem::remove_all(path_); }
    std::string operator/(const char* name) const { return platform::JoinPath(path_, name); }

private:
    void Write(const char* name, const std::string& bytes) const {
        if (!platform::WriteFileAtomically(*this / name, bytes)) std::abort();
    }

    // Lines of markup around Japanese text: kanji of JIS rows 16 to 46 and
    // hiragana, 40 characters to a paragraph.
    static std::string EucPage() {
        std::string page =
            "<html><head><meta http-equiv=\"Content-Type\" "
            "content=\"text/html; charset=EUC-JP\"><title>t</title></head><body>\n";
        for (unsigned n = 0; page.size() < kTenMegabytes; ++n) {
            page += "<p class=\"text\"><a href=\"x.htm\">";
            for (unsigned k = 0; k < 40; ++k) {
                // Every third character is hiragana: lead byte 0xA4, second byte 0xA1 to 0xF3. The
                // others are kanji with lead bytes 0xB0 to 0xCE and second bytes 0xA1 to 0xFE,
                // rows without gaps, so iconv meets no unassigned code. For n = 0, k = 1 the code
                // is 7, giving 0xB7 0xA8; for k = 3 it is 21, giving 0xA4 0xB6.
                const unsigned code = n * 41 + k * 7;
                const bool kana = k % 3 == 0;
                page += static_cast<char>(kana ? 0xA4 : 0xB0 + code % 31);
                page += static_cast<char>(0xA1 + code % (kana ? 83 : 94));
                if (k == 20) page += "</a> ";
            }
            page += "</p>\n";
        }
        return page + "</body></html>\n";
    }

    // Encodes whole groups of three bytes only: one or two bytes left at the end are dropped, and
    // no '=' padding is written. The picture's 3000 bytes divide evenly into 1000 groups.
    static std::string Base64Lines(const std::string& bytes) {
        static constexpr char kAlphabet[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string lines;
        for (std::size_t i = 0; i + 3 <= bytes.size(); i += 3) {
            const unsigned group = static_cast<unsigned char>(bytes[i]) << 16 |
                                   static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                   static_cast<unsigned char>(bytes[i + 2]);
            // Takes the 24 bits six at a time from the top: three bytes 0x47 give the values 17,
            // 52, 29 and 7, written "R0dH".
            for (int shift = 18; shift >= 0; shift -= 6)
                lines += kAlphabet[(group >> shift) & 0x3F];
            // i advances by 3, so i % 57 == 54 marks the 19th group of a line, which closes it at
            // 76 characters.
            if (i % 57 == 54) lines += "\r\n";
        }
        return lines + "\r\n";
    }

    // Newlines become hard CRLF breaks, while a long line is cut by a soft break, "=" before the
    // CRLF, which the decoder removes again.
    static std::string QuotedPrintable(const std::string& bytes) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string lines;
        std::size_t column = 0;
        for (const char c : bytes) {
            // As a signed char a byte from 0x80 up would be negative, and so would the index into
            // kHex.
            const auto byte = static_cast<unsigned char>(c);
            if (c == '\n') {
                lines += "\r\n";
                column = 0;
                continue;
            }
            // Tested before a character is added, so an escape is never split: one begun at column
            // 71 ends at 74, and the "=" makes 75, within the format's limit of 76.
            if (column >= 72) {
                lines += "=\r\n";
                column = 0;
            }
            if (byte >= 0x80 || c == '=') {
                lines += {'=', kHex[byte >> 4], kHex[byte & 15]};
                column += 3;
            } else {
                lines += c;
                ++column;
            }
        }
        return lines;
    }

    // Text parts of about 100 KB (UTF-8 Japanese text), half in base64 and
    // half in quoted-printable, each followed by a small picture.
    static std::string MimeFile() {
        std::string text;
        while (text.size() < 100000)
            text += "<p>日本語の本文と English words, 数字 12345.</p>\n";
        std::string mime =
            "From: a@example.com\r\nSubject: bench\r\nMIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed; boundary=\"==b==\"\r\n\r\n";
        const std::string picture = Base64Lines(std::string(3000, '\x47'));
        // Even rounds write base64, odd ones quoted-printable, starting with base64.
        for (int n = 0; mime.size() < kTenMegabytes; ++n) {
            const bool base64 = n % 2 == 0;
            mime +=
                "--==b==\r\nContent-Type: text/html; charset=\"utf-8\"\r\n"
                "Content-Transfer-Encoding: ";
            mime += base64 ? "base64\r\n\r\n" + Base64Lines(text)
                           : "quoted-printable\r\n\r\n" + QuotedPrintable(text);
            mime +=
                "--==b==\r\nContent-Type: image/gif\r\nContent-Transfer-Encoding: base64\r\n\r\n";
            mime += picture;
        }
        return mime + "--==b==--\r\n";
    }

    std::string path_;
};

// Built by the first call, so each benchmark calls it ahead of its loop to keep the generation out
// of the measured time.
const Scratch& Files() {
    static const Scratch scratch;
    return scratch;
}

// posix_spawn does not search PATH as a shell does, so the program is looked up here first.
std::string Program(const char* name) {
    const std::string program = platform::FindProgram(name);
    if (program.empty()) std::abort();
    return program;
}

// Waits for the child, resuming when a signal interrupts the wait. Only a normal exit with status
// 0 counts as success; death by a signal does not.
bool Reaped(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts a program with its standard input and output on the descriptors
// given (-1 keeps ours).
pid_t Spawn(std::vector<std::string> arguments, int input, int output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate made by dup2 does not inherit close-on-exec, so descriptors opened with
    // O_CLOEXEC still reach the child as 0 and 1.
    if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, 0);
    if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, 1);
    // The pointers lead into the strings of `arguments`, which this function owns by value and
    // which outlive the call. argv[0] is also the path to run, so the list must not be empty.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns an error number and may leave pid unspecified on failure, hence the
    // reset to -1.
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void Run(benchmark::State& state, std::vector<std::string> arguments) {
    if (!Reaped(Spawn(std::move(arguments), -1, -1))) state.SkipWithError("the program failed");
}

void PageText(benchmark::State& state) {
    Files();  // made before the timing
    for (auto _ : state)
        Run(state, {MB_MHT_CHILD, "text", Files() / "page.htm", Files() / "page.txt"});
}
// The work happens in a child process, so wall-clock time is measured; this process's own CPU time
// would leave it out.
BENCHMARK(PageText)->Unit(benchmark::kMillisecond)->UseRealTime();

void IconvAndSed(benchmark::State& state) {
    const std::string iconv = Program("iconv");
    const std::string sed = Program("sed");
    Files();
    for (auto _ : state) {
        int pipe[2];
        const int page = ::open((Files() / "page.htm").c_str(), O_RDONLY | O_CLOEXEC);
        const int text =
            ::open((Files() / "peer.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // O_CLOEXEC keeps the spare pipe ends out of both children. If sed inherited the write
        // end, it would never see the end of its input.
        if (page < 0 || text < 0 || ::pipe2(pipe, O_CLOEXEC) != 0) std::abort();
        // Both programs must be running before either is waited for: iconv would block once the
        // pipe was full with nobody reading.
        const pid_t first = Spawn({iconv, "-f", "EUC-JP", "-t", "UTF-8"}, page, pipe[1]);
        const pid_t second = Spawn({sed, "-e", "s/<[^>]*>//g"}, pipe[0], text);
        // Our copies are closed before the wait, since sed's input ends only when the last write
        // end is gone.
        for (const int fd : {page, text, pipe[0], pipe[1]})
            ::close(fd);
        if (!Reaped(first) || !Reaped(second)) state.SkipWithError("the peer failed");
    }
}
BENCHMARK(IconvAndSed)->Unit(benchmark::kMillisecond)->UseRealTime();

void UnpackMime(benchmark::State& state) {
    Files();
    for (auto _ : state) {
        const std::string out = Files() / "ours";
        // Each round unpacks into an empty folder. Clearing it falls within the measured time,
        // here and in the peer's loop alike.
        std::filesystem::remove_all(out);
        std::filesystem::create_directory(out);
        Run(state, {MB_MHT_CHILD, "unpack", Files() / "mail.eml", out});
    }
}
BENCHMARK(UnpackMime)->Unit(benchmark::kMillisecond)->UseRealTime();

// With -c, the arguments after the script begin at sys.argv[1]: the mail file, then the folder.
// decode=True undoes base64 or quoted-printable but leaves the charset alone, and n counts text
// parts only, so the pictures leave no gaps in the file names.
constexpr const char* kPythonUnpack = R"(
import email, os, sys
with open(sys.argv[1], 'rb') as f:
    message = email.message_from_binary_file(f)
n = 0
for part in message.walk():
    if part.get_content_type() in ('text/html', 'text/plain'):
        with open(os.path.join(sys.argv[2], '%d.htm' % n), 'wb') as f:
            f.write(part.get_payload(decode=True))
        n += 1
)";

void PythonEmailUnpack(benchmark::State& state) {
    const std::string python = Program("python3");
    Files();
    for (auto _ : state) {
        const std::string out = Files() / "peer";
        std::filesystem::remove_all(out);
        std::filesystem::create_directory(out);
        Run(state, {python, "-c", kPythonUnpack, Files() / "mail.eml", out});
    }
}
BENCHMARK(PythonEmailUnpack)->Unit(benchmark::kMillisecond)->UseRealTime();

// Evaluated during static initialisation; the second pair is passed on only if the first call
// returns true.
const bool compared = ComparePeer({.ours = "PageText", .peer = "IconvAndSed", .goal = 1.0}) &&
                      ComparePeer({.ours = "UnpackMime", .peer = "PythonEmailUnpack", .goal = 1.0});

}  // namespace
