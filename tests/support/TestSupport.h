// Helpers shared by the core tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace korvane::test {

/** A fixture with a fresh temporary folder per test. */
class TempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    QString Folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

QByteArray ReadFile(const QString &path);
void WriteFile(const QString &path, const QByteArray &bytes);
/** XORs one byte of a file with @p mask. */
void FlipByte(const QString &path, qint64 offset, unsigned char mask = 0x5A);
/** A test data file under tests/data/. */
QString DataFile(const QString &relative);

} // namespace korvane::test

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    static const char hex[] = "0123456789abcdef";
    *os << '"';
    for (const char c : b.left(300)) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '\\')
            *os << c;
        else
            *os << "\\x" << hex[u >> 4] << hex[u & 15];
    }
    *os << (b.size() > 300 ? "\"..." : "\"");
}
QT_END_NAMESPACE
