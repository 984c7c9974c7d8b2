// The application profile: every setting of the program lives in its section
// "Browser", in the INI file $XDG_CONFIG_HOME/Corvanta/MortenaB.conf. Reads
// give the caller's default for a missing key; writes reach the file at the
// next Sync() (and when the store goes), each save replacing the file whole.
// One store per file; the program's own is AppProfile().
#pragma once

#include <QByteArray>
#include <QSettings>
#include <string>
#include <string_view>

class ProfileStore {
public:
    explicit ProfileStore(const std::string& file);

    // The key's value as a decimal integer; `defaultValue` when the key is
    // missing or holds no integer.
    int GetInt(std::string_view key, int defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    // Empty when the key is missing.
    QByteArray GetBytes(std::string_view key) const;

    void WriteInt(std::string_view key, int value);
    void WriteString(std::string_view key, std::string_view value);
    void WriteBytes(std::string_view key, const QByteArray& value);

    // Writes the changes to the file; false when it cannot be written.
    bool Sync();

    std::string FileName() const;

private:
    static QString KeyPath(std::string_view key);
    mutable QSettings settings_;
};

// The profile file of the program in the settings folder; empty when the
// folder cannot be made.
std::string DefaultProfileFile();

// The program's profile (made on first use over DefaultProfileFile()).
ProfileStore& AppProfile();
