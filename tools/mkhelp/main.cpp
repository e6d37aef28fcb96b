// korvane-mkhelp: builds the help topics file "Help.dat" from the readable
// sources under data/help/.
//
//   korvane-mkhelp SOURCE_FOLDER OUTPUT_FILE
//
// Every source file is named after its topic number ("024-projected-weight.html")
// and holds the topic's title on its first line and the HTML body after it.
// Topic 10 is the page template: its body is a whole page with the
// placeholders ___topic and ___content.

#include "core/app/HelpSystem.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <map>

using namespace korvane;

// Collects every *.html topic file into a map ordered by topic number and checks it. It then
// writes all topics into a new XMLDB under a temporary name and renames that file into place.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "Usage: korvane-mkhelp SOURCE_FOLDER OUTPUT_FILE\n");
        return 2;
    }
    const QDir source(args[1]);
    const QString output = args[2];
    // The topic number is the leading digits: "024-projected-weight.html" gives 24, since toInt
    // ignores leading zeros.
    static const QRegularExpression name(QStringLiteral("^(\\d+)[^/]*\\.html$"));

    std::map<int, THelpScreen> topics;
    const QStringList files = source.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const auto match = name.match(file);
        if (!match.hasMatch()) {
            std::fprintf(stderr, "korvane-mkhelp: %s does not start with a topic number\n", qPrintable(file));
            return 1;
        }
        const int number = match.captured(1).toInt();
        QFile f(source.filePath(file));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "korvane-mkhelp: cannot read %s\n", qPrintable(f.fileName()));
            return 1;
        }
        const QString text = QString::fromUtf8(f.readAll());
        // The title is everything before the first newline and the body is everything after it,
        // both trimmed, so a "\r" from a Windows line ending is dropped. A file without a newline
        // has an empty body and is refused.
        const qsizetype newline = text.indexOf(u'\n');
        const QString title = (newline < 0 ? text : text.left(newline)).trimmed();
        const QString body = newline < 0 ? QString() : text.mid(newline + 1).trimmed();
        if (title.isEmpty() || body.isEmpty()) {
            std::fprintf(stderr, "korvane-mkhelp: %s needs a title line and a body\n", qPrintable(file));
            return 1;
        }
        // emplace returns false for a key already present, so "7-a.html" and "007-b.html" both map
        // to topic 7 and are reported as a duplicate.
        if (!topics.emplace(number, THelpScreen{title, body}).second) {
            std::fprintf(stderr, "korvane-mkhelp: topic %d is given twice\n", number);
            return 1;
        }
    }
    if (!topics.count(HelpTemplateTopic)) {
        std::fprintf(stderr, "korvane-mkhelp: the page template (topic %d) is missing\n", HelpTemplateTopic);
        return 1;
    }
    try {
        // Built under OUTPUT_FILE.building after any leftover is removed, so an exception while
        // writing leaves an earlier OUTPUT_FILE in place.
        const QString building = output + QStringLiteral(".building");
        QFile::remove(building);
        {
            // The inner scope destroys db after Commit and before the file is renamed.
            XMLDB db(building, HelpDBSubSign);
            for (const auto &[number, screen] : topics)
                db.Save(THelpTopics::TopicNode(screen), number, DataPassString(), 0);
            db.Commit();
        }
        // QFile::rename does not overwrite an existing target, so the old output is removed first.
        QFile::remove(output);
        if (!QFile::rename(building, output)) {
            std::fprintf(stderr, "korvane-mkhelp: cannot write %s\n", qPrintable(output));
            return 1;
        }
    } catch (const EKorvaneError &e) {
        std::fprintf(stderr, "korvane-mkhelp: cannot write %s: %s\n", qPrintable(output), qPrintable(e.detail()));
        return 1;
    }
    return 0;
}
