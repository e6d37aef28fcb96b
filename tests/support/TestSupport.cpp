/*
 * Reads, writes and flips bytes in files for tests, and builds paths under the test data folder. A
 * file that cannot be opened or fully written is reported as a non-fatal gtest failure, so the
 * test goes on and fails at the end.
 */
#include "TestSupport.h"

#include <QFile>

namespace korvane::test {

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return f.readAll();
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

void FlipByte(const QString &path, qint64 offset, unsigned char mask)
{
    QByteArray bytes = ReadFile(path);
    // ASSERT_LT returns from this void function when the offset is past the end, so the file is
    // left untouched.
    ASSERT_LT(offset, bytes.size());
    bytes[offset] = char(static_cast<unsigned char>(bytes[offset]) ^ mask);
    WriteFile(path, bytes);
}

QString DataFile(const QString &relative)
{
    return QStringLiteral(KORVANE_TEST_DATA_DIR "/") + relative;
}

} // namespace korvane::test
