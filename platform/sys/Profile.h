#pragma once
// The program's settings profile: one INI file per company and application in
// the user's config folder (<config>/<company>/<application>.ini). Values are
// addressed by section and entry; reads give the default when the value is
// absent, writes are visible to reads at once and reach the file at once.
#include <string>
#include <vector>
#include <cstddef>

#include "platform/sys/Types.h"

// The company key ("Brellwick" unless changed) and the application name
// ("QuilloraStudio" unless changed) that select the settings file.
void SetRegistryKey(const std::string& company);
void SetProfileAppName(const std::string& app);

int GetProfileInt(const std::string& section, const std::string& entry, int def);
std::string GetProfileString(const std::string& section, const std::string& entry,
                             const std::string& def = "");
// False (and out emptied) when the value is absent.
bool GetProfileBinary(const std::string& section, const std::string& entry, std::vector<BYTE>& out);

bool WriteProfileInt(const std::string& section, const std::string& entry, int value);
bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value);
bool WriteProfileBinary(const std::string& section, const std::string& entry, const void* data, size_t n);

// A double kept as an 8-byte little-endian binary value; the default when the
// value is absent or not 8 bytes long.
double GetProfileDouble(const std::string& section, const std::string& entry, double def);
bool WriteProfileDouble(const std::string& section, const std::string& entry, double value);

// Writes made while one of these lives reach the file together when the
// last of them ends (reads see them at once, as always): a dialog that
// stores twenty values writes its file once.
class ProfileWriteBatch {
public:
    ProfileWriteBatch();
    ~ProfileWriteBatch();
    ProfileWriteBatch(const ProfileWriteBatch&) = delete;
    ProfileWriteBatch& operator=(const ProfileWriteBatch&) = delete;
};

// The settings file now in use (for diagnostics and tests).
std::string ProfileFilePath();
