/*
 * Reads and writes typed settings through one QSettings object in INI format. Each access builds
 * its path with KeyPath, which keeps the keys of callers inside one section. Integers are read
 * back through text, because an INI file does not keep the type that was written, and changes can
 * wait in memory until Sync.
 */
#include "app/core/profile_store.h"

#include "platform/paths.h"
#include "store/known_folders.h"

namespace {

constexpr std::string_view kSection = "Browser";

}  // namespace

ProfileStore::ProfileStore(const std::string& file)
    : settings_(QString::fromStdString(file), QSettings::IniFormat) {}

QString ProfileStore::KeyPath(std::string_view key) {
    return QString::fromUtf8(kSection) + '/' + QString::fromUtf8(key);
}

int ProfileStore::GetInt(std::string_view key, int defaultValue) const {
    // A missing key gives an invalid QVariant, whose empty text fails toInt just as "abc" does, so
    // both end in the default.
    const QVariant value = settings_.value(KeyPath(key));
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : defaultValue;
}

std::string ProfileStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const QVariant value = settings_.value(KeyPath(key));
    // Only a missing key takes the default; a key present with an empty value gives an empty
    // string.
    if (!value.isValid()) return std::string(defaultValue);
    // An unquoted value with commas, as a hand-edited file may hold, reads as
    // a list; it is the same text to every caller.
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(", ").toStdString();
    }
    return value.toString().toStdString();
}

QByteArray ProfileStore::GetBytes(std::string_view key) const {
    return settings_.value(KeyPath(key)).toByteArray();
}

void ProfileStore::WriteInt(std::string_view key, int value) {
    settings_.setValue(KeyPath(key), value);
}

void ProfileStore::WriteString(std::string_view key, std::string_view value) {
    settings_.setValue(KeyPath(key), QString::fromUtf8(value));
}

void ProfileStore::WriteBytes(std::string_view key, const QByteArray& value) {
    settings_.setValue(KeyPath(key), value);
}

bool ProfileStore::Sync() {
    settings_.sync();
    return settings_.status() == QSettings::NoError;
}

std::string ProfileStore::FileName() const {
    return settings_.fileName().toStdString();
}

std::string DefaultProfileFile() {
    const auto folder = GetWindowsFolder();
    return folder ? platform::JoinPath(*folder, "MortenaB.conf") : std::string{};
}

ProfileStore& AppProfile() {
    // Made once, at the first call, so the file path is fixed from then on.
    static ProfileStore profile(DefaultProfileFile());
    return profile;
}
