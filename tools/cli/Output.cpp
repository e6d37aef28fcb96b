/*
 * Encodes output as UTF-8 and writes it through one fwrite helper: results, plain or as indented
 * JSON, go to stdout, and problems go to stderr as one prefixed line.
 */
#include "Output.h"

#include <QJsonDocument>

#include <cstdio>

namespace korvane::cli {

namespace {
void Write(std::FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}
} // namespace

void Out(const QString &Text)
{
    Write(stdout, Text.toUtf8());
}

void OutJson(const QJsonObject &Object)
{
    Write(stdout, QJsonDocument(Object).toJson(QJsonDocument::Indented));
}

void OutJson(const QJsonArray &Array)
{
    Write(stdout, QJsonDocument(Array).toJson(QJsonDocument::Indented));
}

void ErrLine(const QString &Message)
{
    // Flushing stdout first keeps earlier results ahead of the error line when both streams go to
    // the same place.
    std::fflush(stdout);
    QString line = Message;
    line.replace(u'\n', u' ');
    Write(stderr, QByteArrayLiteral("korvane-cli: ") + line.toUtf8() + '\n');
    std::fflush(stderr);
}

} // namespace korvane::cli
