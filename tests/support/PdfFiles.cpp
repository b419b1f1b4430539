/*
 * Reads each PDF whole and searches its bytes as Latin-1 text with regular expressions; no PDF
 * library is used. IsPdfFile looks only at the header and the end marker, and PdfPageCount counts
 * page objects. PdfImages finds image dictionaries that are followed by a stream, resolves their
 * numbers either directly or through a referenced object, and inflates the data with qUncompress.
 * RenderPdfPage runs pdftoppm into a temporary folder and loads the image it writes. A file that
 * cannot be read gives false, zero pages and no images.
 */
#include "tests/support/PdfFiles.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>

namespace {

// An unreadable file gives an empty array, so no search over it ever matches.
QByteArray ReadAll(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The value of a direct number or of "n 0 R" pointing at a number object.
qsizetype NumberValue(const QByteArray& pdf, const QRegularExpressionMatch& m)
{
    // Group 2 is the optional " 0 R" suffix. When it is empty, the number is written directly, so
    // "/Width 640" gives 640. Otherwise group 1 is an object number: "/Length 12 0 R" finds "12 0
    // obj 5000 endobj" and gives 5000, or -1 when no such object exists.
    if (m.captured(2).isEmpty())
        return m.captured(1).toLongLong();
    const QRegularExpression object(QStringLiteral("(?:^|\\s)%1 0 obj\\s*(\\d+)\\s*endobj").arg(m.captured(1)));
    const QRegularExpressionMatch o = object.match(QString::fromLatin1(pdf));
    return o.hasMatch() ? o.captured(1).toLongLong() : -1;
}

}  // namespace

bool IsPdfFile(const std::string& path)
{
    const QByteArray pdf = ReadAll(path);
    return pdf.startsWith("%PDF-") && pdf.trimmed().endsWith("%%EOF");
}

int PdfPageCount(const std::string& path)
{
    const QString pdf = QString::fromLatin1(ReadAll(path));
    // The lookahead keeps "/Type /Pages" tree nodes out of the count, while "/Type/Page" without a
    // space still counts.
    return static_cast<int>(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

std::vector<QImage> PdfImages(const std::string& path)
{
    const QByteArray pdf = ReadAll(path);
    const QString text = QString::fromLatin1(pdf);
    std::vector<QImage> images;
    // The dictionary may not hold nested << >>, and "stream" plus its line end must follow it, so
    // the match ends where the data begins. Latin-1 maps each byte to one character, so offsets in
    // text equal offsets in pdf.
    const QRegularExpression dict(QStringLiteral("<<([^<>]*/Subtype\\s*/Image[^<>]*)>>\\s*stream\\r?\\n"));
    for (auto it = dict.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString d = m.captured(1);
        auto number = [&](const char* key) {
            const QRegularExpressionMatch k =
                QRegularExpression(QStringLiteral("/%1\\s+(\\d+)(\\s+0\\s+R)?").arg(QLatin1String(key))).match(d);
            return k.hasMatch() ? NumberValue(pdf, k) : qsizetype(-1);
        };
        const qsizetype w = number("Width");
        const qsizetype h = number("Height");
        const qsizetype length = number("Length");
        // A missing key gives -1, so a picture without Width, Height, Length or BitsPerComponent
        // is skipped.
        if (w <= 0 || h <= 0 || length <= 0 || number("BitsPerComponent") != 8 || !d.contains(QLatin1String("/DeviceRGB")) ||
            !d.contains(QLatin1String("/FlateDecode")))
            continue;
        const qsizetype start = m.capturedEnd(0);
        // Skips a stream whose declared length runs past the end of the file.
        if (start + length > pdf.size())
            continue;
        // qUncompress wants the size of the result first, big-endian.
        const quint32 size = static_cast<quint32>(w * h * 3);
        // Example: a 4x2 picture needs 24 bytes, so the prefix is 00 00 00 18.
        QByteArray packed;
        packed.append(static_cast<char>(size >> 24)).append(static_cast<char>(size >> 16));
        packed.append(static_cast<char>(size >> 8)).append(static_cast<char>(size));
        packed.append(pdf.mid(start, length));
        const QByteArray rgb = qUncompress(packed);
        // Corrupt data makes qUncompress return an empty array, which this size check also
        // rejects.
        if (rgb.size() != static_cast<qsizetype>(size))
            continue;
        QImage image(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB888);
        // Copies row by row because QImage pads each scanline to 4 bytes. A 5-pixel row has 15
        // bytes of data in a 16-byte line.
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(image.scanLine(y), rgb.constData() + static_cast<qsizetype>(y) * w * 3, static_cast<size_t>(w * 3));
        images.push_back(image.convertToFormat(QImage::Format_RGB32));
    }
    return images;
}

std::optional<QImage> RenderPdfPage(const std::string& path, int page, int dpi)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty())
        return std::nullopt;
    // The folder and the page file are removed on return, after the image has been loaded into
    // memory.
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QProcess p;
    // -f and -l name the same page, so only that page is rendered. With -singlefile the output is
    // prefix.ppm, with no page number added.
    p.start(tool, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                   QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
                   QString::fromStdString(path), prefix});
    // A run longer than a minute, a crash or a nonzero exit all give nullopt.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    QImage image(prefix + QStringLiteral(".ppm"));
    if (image.isNull())
        return std::nullopt;
    return image.convertToFormat(QImage::Format_RGB32);
}
