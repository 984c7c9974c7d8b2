// The end of a main window's hot-button messages inside the process that
// owns the window: a local socket in the program's private runtime folder,
// named after the endpoint's id, on which another process of the same user
// posts one message. The endpoint hands it to its window as the registered
// message "POSTTWAINPORTHOTSCANMESSAGE" while the window is enabled, and
// answers whether it did. A child of the window it serves.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace twainport {

inline constexpr const char* kHotScanMessageName = "POSTTWAINPORTHOTSCANMESSAGE";

// The socket of endpoint `id` in the program's private runtime folder;
// nothing when there is no such folder of this user's own.
std::optional<std::string> WindowEndpointPath(std::uint32_t id);

// What a post carries: a fixed tag and the message's two parameters.
struct HotScanRequest {
    char tag[8] = {'H', 'S', 'M', '1', 0, 0, 0, 0};
    std::int64_t wParam = 0;
    std::int64_t lParam = 0;
};
static_assert(sizeof(HotScanRequest) == 24, "sent as it lies, without padding");
inline constexpr char kAnswerDelivered = '1';
inline constexpr char kAnswerWindowDisabled = '0';

class WindowEndpoint final : public QObject {
public:
    // `windowEnabled` tells whether the window takes messages now.
    WindowEndpoint(QObject* window, std::function<bool()> windowEnabled);
    ~WindowEndpoint() override;
    WindowEndpoint(const WindowEndpoint&) = delete;
    WindowEndpoint& operator=(const WindowEndpoint&) = delete;

    // Listens under a fresh id; false when no socket can be made.
    bool Listen();
    // The id listened under; 0 before Listen succeeded.
    std::uint32_t id() const { return id_; }

private:
    void Accept();

    std::function<bool()> windowEnabled_;
    std::uint32_t id_ = 0;
    std::string path_;
    int socket_ = -1;
};

}  // namespace twainport
