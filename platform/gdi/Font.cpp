// Fonts: the Windows face names the program asks for are served by the IPA
// fonts; sizes follow the Windows convention (cell height or em size).
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <QStringList>
#include <cmath>
#include <algorithm>
#include <map>

#include "platform/gdi/FontImpl.h"

namespace {

// Names the font file that serves a group of requested faces; `family` is only a fallback, and
// LoadFile replaces it with the name Qt reports when it can register the file.
struct FontFile {
    const char* family;  // fontconfig family, used when the file is missing
    const char* path;
};

const FontFile kMinchoP{"IPAPMincho", "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf"};
const FontFile kMincho{"IPAMincho", "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf"};
const FontFile kGothicP{"IPAPGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"};
const FontFile kGothic{"IPAGothic", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"};

// Classifies by substrings, checked case by case. Mincho picks a Mincho file and everything else a
// Gothic one. For example, "MS UI Gothic" contains "UI", so it maps to kGothicP. "MS Mincho" has
// no 'P' and no "UI", so it maps to kMincho. Any other uppercase 'P' in the name, even inside a
// word, also counts as proportional.
const FontFile& MapFace(const std::string& face)
{
    const QString f = QString::fromUtf8(face.c_str());
    const bool proportional = f.contains(QLatin1Char('P')) || f.contains(QChar(0xFF30)) ||
                              f.contains(QLatin1String("UI"), Qt::CaseInsensitive);
    if (f.contains(QString::fromUtf8("明朝")) || f.contains(QLatin1String("Mincho"), Qt::CaseInsensitive))
        return proportional ? kMinchoP : kMincho;
    if (f.contains(QString::fromUtf8("ゴシック")) || f.contains(QLatin1String("Gothic"), Qt::CaseInsensitive))
        return proportional ? kGothicP : kGothic;
    // A face naming neither style falls back to the proportional Gothic.
    return kGothicP;
}

// Vertical metrics of a font file in font units: the Windows ascent and
// descent of its OS/2 table and the em size of its head table.
struct FileMetrics {
    QString family;
    int winAscent = 880;
    int winDescent = 120;
    int unitsPerEm = 1000;
};

// Returns -1 when the two bytes lie past the end, so callers reject empty or short tables by
// testing for a positive or non-negative result.
int BigEndian16(const QByteArray& t, int offset)
{
    if (t.size() < offset + 2)
        return -1;
    return (static_cast<unsigned char>(t[offset]) << 8) | static_cast<unsigned char>(t[offset + 1]);
}

// Unlike BigEndian16, an out-of-range read gives 0. In ReadMetricTables that simply fails the
// version test.
quint32 BigEndian32(const QByteArray& t, int offset)
{
    if (offset < 0 || t.size() < offset + 4)
        return 0;
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(t[offset + i]);
    return v;
}

// The OS/2 and head tables of a single TrueType or OpenType font file, read
// through its table directory: the fonts are megabytes, the two tables a
// few dozen bytes. False when the file is no such font or a table is
// missing or lies outside the file.
bool ReadMetricTables(const QString& path, QByteArray& os2, QByteArray& head)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(12);
    const quint32 version = BigEndian32(header, 0);
    if (header.size() != 12 || (version != 0x00010000u && version != 0x4F54544Fu /* OTTO */ &&
                                version != 0x74727565u /* true */))
        return false;
    const int tables = BigEndian16(header, 4);
    if (tables <= 0)
        return false;
    // Each directory entry is 16 bytes: the tag, a checksum, the table offset at +8 and the length
    // at +12.
    const QByteArray directory = f.read(qint64(tables) * 16);
    if (directory.size() != tables * 16)
        return false;
    for (int i = 0; i < tables; ++i) {
        const QByteArray tag = directory.mid(i * 16, 4);
        // Only the two needed tables are read; if a tag repeats, the later entry wins.
        QByteArray* table = tag == "OS/2" ? &os2 : tag == "head" ? &head : nullptr;
        if (!table)
            continue;
        const quint32 offset = BigEndian32(directory, i * 16 + 8);
        const quint32 length = BigEndian32(directory, i * 16 + 12);
        // Widened to 64 bits so that offset plus length cannot wrap before it is compared with the
        // file size.
        if (qint64(offset) + length > f.size() || !f.seek(offset))
            return false;
        *table = f.read(length);
        if (table->size() != qint64(length))
            return false;
    }
    return !os2.isEmpty() && !head.isEmpty();
}

const FileMetrics& LoadFile(const FontFile& file)
{
    // Keyed by the address of one of the four FontFile constants, so there are at most four
    // entries. A failed load is cached too, with its default metrics, so each file is registered
    // and read only once.
    static std::map<const FontFile*, FileMetrics> cache;
    auto it = cache.find(&file);
    if (it != cache.end())
        return it->second;
    FileMetrics m;
    m.family = QString::fromLatin1(file.family);
    const QString path = QString::fromLatin1(file.path);
    const int id = QFontDatabase::addApplicationFont(path);
    if (id >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            m.family = families.front();
    }
    QByteArray os2, head;
    if (!ReadMetricTables(path, os2, head)) {
        // Anything but a plain font file (a collection, say): the font
        // engine finds the tables.
        os2.clear();
        head.clear();
        QRawFont raw(path, 100);
        if (raw.isValid()) {
            os2 = raw.fontTable("OS/2");
            head = raw.fontTable("head");
        }
    }
    // These are the OS/2 usWinAscent and usWinDescent fields and the head unitsPerEm field. A -1
    // from a missing table fails the test below and keeps the 880/120/1000 defaults.
    const int wa = BigEndian16(os2, 74), wd = BigEndian16(os2, 76), upem = BigEndian16(head, 18);
    if (wa > 0 && wd >= 0 && upem > 0) {
        m.winAscent = wa;
        m.winDescent = wd;
        m.unitsPerEm = upem;
    }
    return cache.emplace(&file, m).first->second;
}

// Rounds exact halves upward, including for negatives: -2.5 becomes -2.
int RoundHalfUp(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}

} // namespace

CFont::CFont() : CGdiObject(Kind::font) {}
CFont::~CFont() = default;

// Only records the request and drops any built Impl; the face is resolved lazily by GetImpl on
// next use.
BOOL CFont::CreateFont(int height, int, int, int, int weight, BYTE italic, BYTE underline, BYTE strikeOut, BYTE,
                       BYTE, BYTE, BYTE, BYTE, const std::string& face)
{
    m_height = height;
    // Zero or negative weights become FW_NORMAL and larger ones are capped at 1000, the range
    // QFont accepts.
    m_weight = weight <= 0 ? FW_NORMAL : std::min(weight, 1000);
    m_italic = italic != 0;
    m_underline = underline != 0;
    m_strikeOut = strikeOut != 0;
    m_face = face;
    m_impl.reset();
    m_created = true;
    return TRUE;
}

const CFont::Impl* CFont::GetImpl() const
{
    // Without a QGuiApplication no QFont can be built, so nothing is cached and a later call
    // retries.
    if (!m_created || !qGuiApp)
        return nullptr;
    if (m_impl)
        return m_impl->valid ? m_impl.get() : nullptr;
    m_impl = std::make_unique<Impl>();
    Impl& impl = *m_impl;

    const FontFile& file = MapFace(m_face);
    const FileMetrics& fm = LoadFile(file);
    const int sum = fm.winAscent + fm.winDescent;
    impl.family = fm.family;
    // Positive heights are cell heights and negative ones em sizes. With the default metrics (sum
    // 1000, em 1000), a height of 16 gives emSize 16 and ascent round(16 × 880 / 1000) = 14. A
    // height of -12 gives emSize 12 and cellHeight 12. A height of 0 is treated as 16.
    const int height = m_height == 0 ? 16 : m_height;
    if (height > 0) {
        impl.cellHeight = height;
        impl.emSize = std::max(1, RoundHalfUp(static_cast<double>(height) * fm.unitsPerEm / sum));
    } else {
        impl.emSize = -height;
        impl.cellHeight = std::max(1, RoundHalfUp(static_cast<double>(-height) * sum / fm.unitsPerEm));
    }
    impl.ascent = RoundHalfUp(static_cast<double>(impl.cellHeight) * fm.winAscent / sum);

    QFont f(impl.family);
    f.setPixelSize(impl.emSize);
    f.setWeight(static_cast<QFont::Weight>(std::clamp(m_weight, 1, 1000)));
    f.setItalic(m_italic);
    f.setUnderline(m_underline);
    f.setStrikeOut(m_strikeOut);
    // Kerning off, fixed hinting and no fallback to other fonts keep glyph pixels independent of
    // position, which the text guarantee in CDC relies on.
    f.setKerning(false);
    // One fixed rendering: no antialiasing, so each text pixel is exactly
    // the text colour or untouched.
    f.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoFontMerging));
    f.setHintingPreference(QFont::PreferFullHinting);
    impl.font = f;
    impl.valid = true;
    return m_impl.get();
}

// Converts tenths of a point to pixels at 96 dpi and requests that as an em size. For example, 90
// gives 90 × 96 / 720 = 12, so the call is CreateFont(-12); 100 gives 13.33, which rounds to 13.
BOOL CFont::CreatePointFont(int pointSizeTenths, const std::string& face, CDC*)
{
    const int pixels = RoundHalfUp(static_cast<double>(pointSizeTenths) * 96.0 / 720.0);
    return CreateFont(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

BOOL CFont::CreateStockObject(int index)
{
    switch (index) {
    case SYSTEM_FONT:
        // The system font is bold with a 16-pixel cell and maps to the proportional Gothic through
        // its fullwidth P.
        return CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
    case DEFAULT_GUI_FONT:
    case ANSI_VAR_FONT:
        return CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "MS UI Gothic");
    default:
        return FALSE;
    }
}

// Returns FALSE for a font that was never created or was already deleted; the accessors then
// return 0 or an empty family.
BOOL CFont::DeleteObject()
{
    if (!m_created)
        return FALSE;
    m_impl.reset();
    m_created = false;
    return TRUE;
}

std::string CFont::MappedFamily() const
{
    const Impl* impl = GetImpl();
    return impl ? impl->family.toStdString() : std::string();
}

int CFont::CellHeight() const
{
    const Impl* impl = GetImpl();
    return impl ? impl->cellHeight : 0;
}

int CFont::Ascent() const
{
    const Impl* impl = GetImpl();
    return impl ? impl->ascent : 0;
}

int CFont::EmSize() const
{
    const Impl* impl = GetImpl();
    return impl ? impl->emSize : 0;
}
