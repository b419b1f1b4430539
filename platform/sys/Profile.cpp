/*
 * Keeps one lazily opened QSettings INI store, shared by every profile call and guarded by one
 * mutex. Reads go through Fetch and writes through Store, both addressing a "section/entry" key.
 * Store syncs to disk at once unless a write batch is open; the batch that brings the count back
 * to zero does the sync. Renaming the company or application syncs and drops the open store, so
 * the next use opens the newly named file. Doubles travel through the binary calls as 8
 * little-endian bytes.
 */
#include "platform/sys/Profile.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

struct ProfileState {
    std::mutex mutex;
    std::string company = "Brellwick";
    std::string app = "QuilloraStudio";
    std::unique_ptr<QSettings> settings;
    int batches = 0;   // open write batches: writes wait for the last to end
};

ProfileState& State()
{
    // A function-local static, built on first call, so the company and application defaults are
    // set before any profile call uses them.
    static ProfileState state;
    return state;
}

QString Q(const std::string& s)
{
    // The length is passed explicitly, so the conversion reads exactly s.size() bytes and does not
    // stop at a NUL.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Opened on first use, so the config folder is looked up only once the
// program (or a test) has set up its environment.
QSettings& Settings(ProfileState& st)
{
    if (!st.settings)
        st.settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, Q(st.company), Q(st.app));
    return *st.settings;
}

QString Key(const std::string& section, const std::string& entry)
{
    // Section "View" and entry "Zoom" give the key "View/Zoom", which QSettings stores as Zoom
    // under the [View] group.
    return Q(section) + QLatin1Char('/') + Q(entry);
}

bool Store(const std::string& section, const std::string& entry, const QVariant& value)
{
    auto& st = State();
    std::lock_guard<std::mutex> lock(st.mutex);
    QSettings& s = Settings(st);
    s.setValue(Key(section, entry), value);
    // While a batch is open, the value stays in QSettings' memory; the last batch destructor
    // writes it out.
    if (st.batches == 0)
        s.sync();
    // Inside a batch no sync runs here, so this status reflects the last sync that did run.
    return s.status() == QSettings::NoError;
}

QVariant Fetch(const std::string& section, const std::string& entry)
{
    auto& st = State();
    std::lock_guard<std::mutex> lock(st.mutex);
    return Settings(st).value(Key(section, entry));
}

}

ProfileWriteBatch::ProfileWriteBatch()
{
    auto& st = State();
    std::lock_guard<std::mutex> lock(st.mutex);
    ++st.batches;
}

ProfileWriteBatch::~ProfileWriteBatch()
{
    auto& st = State();
    std::lock_guard<std::mutex> lock(st.mutex);
    // The count is changed under the same mutex Store uses. Nothing is synced when settings were
    // never opened.
    if (--st.batches == 0 && st.settings)
        st.settings->sync();
}

namespace {

// Names the settings file anew: the open one is written out and closed, and
// the next use opens the file of the new name.
void Rename(std::string ProfileState::*part, const std::string& name)
{
    auto& st = State();
    std::lock_guard<std::mutex> lock(st.mutex);
    // Pending batched writes reach the old file before it is closed; the next Settings call opens
    // the file for the new name.
    if (st.settings)
        st.settings->sync();
    st.settings.reset();
    // SetRegistryKey passes &ProfileState::company, so this assigns st.company.
    st.*part = name;
}

}  // namespace

void SetRegistryKey(const std::string& company) { Rename(&ProfileState::company, company); }

void SetProfileAppName(const std::string& app) { Rename(&ProfileState::app, app); }

std::string ProfileFilePath()
{
    auto& st = State();
    std::lock_guard<std::mutex> lock(st.mutex);
    // May open the store as a side effect, so the path follows the current company and application
    // names.
    return Settings(st).fileName().toStdString();
}

int GetProfileInt(const std::string& section, const std::string& entry, int def)
{
    const QVariant v = Fetch(section, entry);
    // A binary value gives the default instead of being converted.
    if (!v.isValid() || v.typeId() == QMetaType::QByteArray)
        return def;
    bool ok = false;
    // A stored "12" gives 12, while "abc" fails the conversion and gives def.
    const int value = v.toInt(&ok);
    return ok ? value : def;
}

std::string GetProfileString(const std::string& section, const std::string& entry, const std::string& def)
{
    const QVariant v = Fetch(section, entry);
    if (!v.isValid())
        return def;
    if (v.typeId() == QMetaType::QByteArray)
        return def;   // a binary value is not a string
    if (v.typeId() == QMetaType::QStringList)   // an unquoted list in a hand-edited file
        return v.toStringList().join(QLatin1String(", ")).toStdString();
    return v.toString().toStdString();
}

bool GetProfileBinary(const std::string& section, const std::string& entry, std::vector<BYTE>& out)
{
    // Emptied first, so out is empty whenever false is returned.
    out.clear();
    const QVariant v = Fetch(section, entry);
    if (!v.isValid() || v.typeId() != QMetaType::QByteArray)
        return false;
    const QByteArray bytes = v.toByteArray();
    out.assign(reinterpret_cast<const BYTE*>(bytes.constData()),
               reinterpret_cast<const BYTE*>(bytes.constData()) + bytes.size());
    return true;
}

bool WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    return Store(section, entry, QVariant(value));
}

bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value)
{
    return Store(section, entry, QVariant(Q(value)));
}

bool WriteProfileBinary(const std::string& section, const std::string& entry, const void* data, size_t n)
{
    // A null pointer with zero length is accepted and stores an empty byte array.
    if (!data && n)
        return false;
    const QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(n));
    return Store(section, entry, QVariant(bytes));
}

double GetProfileDouble(const std::string& section, const std::string& entry, double def)
{
    std::vector<BYTE> bytes;
    if (!GetProfileBinary(section, entry, bytes) || bytes.size() != sizeof(double))
        return def;
    std::uint64_t bits = 0;
    // Reading from byte 7 down to byte 0 puts byte 0 in the low 8 bits on any host; 1.0 is stored
    // as 00 00 00 00 00 00 F0 3F.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | bytes[static_cast<size_t>(i)];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool WriteProfileDouble(const std::string& section, const std::string& entry, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    BYTE bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<BYTE>((bits >> (8 * i)) & 0xFF);
    return WriteProfileBinary(section, entry, bytes, sizeof bytes);
}
