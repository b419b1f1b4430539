// The settings profile: values round trip by section and entry, absent values
// give the default, doubles are 8 little-endian bytes, and everything lands in
// the INI file of company and application under the user's config folder.
#include <gtest/gtest.h>

#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "platform/sys/Profile.h"
#include "tests/support/TestEnv.h"

namespace {

// Drops the open settings object so the next read comes from the file.
void Reopen()
{
    SetRegistryKey("Brellwick");
}

TEST(Profile, LivesInCompanyAndApplicationFileUnderConfigFolder)
{
    SetRegistryKey("Brellwick");
    SetProfileAppName("QuilloraStudio");
    ASSERT_TRUE(WriteProfileInt("counter", "temp_file", 7));
    const QString expected = TestSandboxPath() + "/config/Brellwick/QuilloraStudio.ini";
    EXPECT_EQ(QFileInfo(QString::fromStdString(ProfileFilePath())).absoluteFilePath(),
              QFileInfo(expected).absoluteFilePath());
    ASSERT_TRUE(QFileInfo::exists(expected));

    // The file is an ordinary INI file with the section as group.
    QSettings ini(expected, QSettings::IniFormat);
    EXPECT_EQ(ini.value("counter/temp_file").toInt(), 7);
}

TEST(Profile, ValuesRoundTripAndSurviveReopening)
{
    ASSERT_TRUE(WriteProfileInt("frame", "re_bar", -12345));
    ASSERT_TRUE(WriteProfileString("edit", "title", "写真 レイアウト, 1"));
    ASSERT_TRUE(WriteProfileDouble("edit", "koma_size_double", 38.125));
    const BYTE raw[] = {0x00, 0xFF, 0x10, 0x0A, 0x0D};
    ASSERT_TRUE(WriteProfileBinary("color", "blob", raw, sizeof raw));

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "same process object" : "read back from the file");
        EXPECT_EQ(GetProfileInt("frame", "re_bar", 0), -12345);
        EXPECT_EQ(GetProfileString("edit", "title", "x"), "写真 レイアウト, 1");
        EXPECT_EQ(GetProfileDouble("edit", "koma_size_double", 0.0), 38.125);
        std::vector<BYTE> got;
        ASSERT_TRUE(GetProfileBinary("color", "blob", got));
        EXPECT_EQ(got, std::vector<BYTE>(raw, raw + sizeof raw));
        Reopen();
    }

    // Overwriting replaces the value at once.
    ASSERT_TRUE(WriteProfileInt("frame", "re_bar", 3));
    EXPECT_EQ(GetProfileInt("frame", "re_bar", 0), 3);
}

// Writes inside a batch are read back at once and reach the file together
// when the last batch ends.
TEST(Profile, BatchedWritesReachTheFileWhenTheBatchEnds)
{
    const QString file = QString::fromStdString(ProfileFilePath());
    // The file's own text (another settings object would share the
    // process's cache of it).
    auto inFile = [&](const char* key) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        bool inBatch = false;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.startsWith('['))
                inBatch = l == "[batch]";
            else if (inBatch && l.startsWith(QByteArray(key) + "="))
                return l.mid(static_cast<int>(std::strlen(key)) + 1).toInt();
        }
        return 0;
    };
    ASSERT_TRUE(WriteProfileInt("batch", "a", 1));
    {
        const ProfileWriteBatch outer;
        ASSERT_TRUE(WriteProfileInt("batch", "a", 2));
        {
            const ProfileWriteBatch inner;
            ASSERT_TRUE(WriteProfileInt("batch", "b", 3));
        }
        EXPECT_EQ(GetProfileInt("batch", "a", 0), 2);
        EXPECT_EQ(GetProfileInt("batch", "b", 0), 3);
        EXPECT_EQ(inFile("a"), 1);   // not yet: the outer batch lives
    }
    EXPECT_EQ(inFile("a"), 2);
    EXPECT_EQ(inFile("b"), 3);
    Reopen();
    EXPECT_EQ(GetProfileInt("batch", "b", 0), 3);
}

TEST(Profile, DoubleIsEightLittleEndianBytes)
{
    ASSERT_TRUE(WriteProfileDouble("edit", "koma_size2_double", 1.5));
    std::vector<BYTE> bytes;
    ASSERT_TRUE(GetProfileBinary("edit", "koma_size2_double", bytes));
    EXPECT_EQ(bytes, (std::vector<BYTE>{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));

    // Bytes written by hand read back as the double they encode.
    const BYTE minusTwo[8] = {0, 0, 0, 0, 0, 0, 0x00, 0xC0};
    ASSERT_TRUE(WriteProfileBinary("edit", "by_hand", minusTwo, 8));
    EXPECT_EQ(GetProfileDouble("edit", "by_hand", 0.0), -2.0);
}

TEST(Profile, DefaultsWhenAbsentOrOfAnotherKind)
{
    EXPECT_EQ(GetProfileInt("nosection", "nokey", 42), 42);
    EXPECT_EQ(GetProfileString("nosection", "nokey", "def"), "def");
    EXPECT_EQ(GetProfileString("nosection", "nokey"), "");
    EXPECT_EQ(GetProfileDouble("nosection", "nokey", 2.25), 2.25);
    std::vector<BYTE> out{1, 2, 3};
    EXPECT_FALSE(GetProfileBinary("nosection", "nokey", out));
    EXPECT_TRUE(out.empty());

    // A binary value of the wrong length is no double; a word is no number.
    const BYTE four[4] = {1, 2, 3, 4};
    ASSERT_TRUE(WriteProfileBinary("edit", "short", four, 4));
    EXPECT_EQ(GetProfileDouble("edit", "short", 9.5), 9.5);
    ASSERT_TRUE(WriteProfileString("edit", "word", "abc"));
    EXPECT_EQ(GetProfileInt("edit", "word", 5), 5);
    // Numbers written as strings read back as numbers, and the other way round.
    ASSERT_TRUE(WriteProfileString("edit", "digits", "120"));
    EXPECT_EQ(GetProfileInt("edit", "digits", 0), 120);
    ASSERT_TRUE(WriteProfileInt("edit", "number", 64));
    EXPECT_EQ(GetProfileString("edit", "number", ""), "64");
}

TEST(Profile, CompanyAndApplicationSelectTheFile)
{
    ASSERT_TRUE(WriteProfileInt("check", "check6", 0));
    SetRegistryKey("OtherCompany");
    EXPECT_EQ(GetProfileInt("check", "check6", 1), 1);
    ASSERT_TRUE(WriteProfileInt("check", "check6", 5));
    EXPECT_TRUE(QFileInfo::exists(TestSandboxPath() + "/config/OtherCompany/QuilloraStudio.ini"));
    SetProfileAppName("OtherApp");
    EXPECT_EQ(GetProfileInt("check", "check6", 1), 1);

    SetRegistryKey("Brellwick");
    SetProfileAppName("QuilloraStudio");
    EXPECT_EQ(GetProfileInt("check", "check6", 1), 0);
}

}
