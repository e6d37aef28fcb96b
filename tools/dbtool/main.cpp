// korvane-dbtool: looks inside Korvane's data files for support and
// debugging, with the same code the program uses.
//
//   korvane-dbtool [options] dump FILE      XML text of a container, or of every record of a database
//                                           (as UTF-8 text; --raw prints the stored bytes)
//   korvane-dbtool [options] list FILE      the records of a database, without their contents
//   korvane-dbtool [options] pack XML OUT   seals an XML text of the program's dialect (the stored
//                                           bytes, as dump --raw prints them) into a new container

#include "BuildConfig.h"

#include "core/storage/DayNumber.h"
#include "core/storage/VarConsts.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <optional>

using namespace korvane;

namespace {

// Fail exits with this status, while main returns ExitUsage when the command line itself is wrong,
// so the two cases have distinct exit statuses.
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Printed to stdout for -h or --help, and to stderr after a command-line mistake.
const char *const Usage = "Usage: korvane-dbtool [--pass STRING] [--kind N] [--raw] COMMAND ARGS\n"
                          "\n"
                          "Commands:\n"
                          "  dump FILE      print the XML text of a single-record data file, or the kind\n"
                          "                 tag and each record (identifier, date, XML) of a record database\n"
                          "  list FILE      list the records of a record database without their contents\n"
                          "  pack XML OUT   write an XML text of Korvane's dialect (as dump --raw prints it)\n"
                          "                 into a new data file OUT\n"
                          "\n"
                          "Options:\n"
                          "  --pass STRING  pass string of the file (default: the data-file pass string)\n"
                          "  --kind N       require a record database of kind tag N\n"
                          "  --raw          dump the stored bytes (code-page and UTF-16 values as they are)\n"
                          "                 instead of UTF-8 text\n"
                          "  -h, --help     show this text\n"
                          "  --version      show the version\n";

// Filled by main before any command runs: args keeps the command word at index 0 and its operands
// after it, with every option already taken out.
struct Options
{
    // Used by dump and pack when no --pass is given.
    QString pass = DataPassString();
    // Empty unless --kind was given; dump and list then accept only a record database whose kind
    // tag equals it.
    std::optional<int32_t> kind;
    bool raw = false;
    QStringList args;
};

// Writes the bytes to stdout unchanged with fwrite, so embedded zero bytes and non-UTF-8 bytes
// from --raw reach the output as they are.
void Out(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// With --raw the stored bytes from Render are printed untouched; otherwise RenderText's QString is
// converted to UTF-8.
void Tree(const Options &opt, const XMLNode &node)
{
    Out(opt.raw ? node.Render() : node.RenderText().toUtf8());
}

void Line(const QString &text)
{
    Out(text.toUtf8() + '\n');
}

// Prints the message to stderr with the tool's name in front, flushes stdout and ends the process
// with ExitFailure, so callers can use it as the end of their path.
[[noreturn]] void Fail(const QString &message)
{
    std::fprintf(stderr, "korvane-dbtool: %s\n", qPrintable(message));
    std::fflush(stdout);
    std::exit(ExitFailure);
}

// Tells the two file layouts apart by the first four bytes alone, read as a little-endian 32-bit
// integer that must equal XMLDB::Magic. A file shorter than four bytes counts as a single-record
// file, and a file that cannot be opened ends the program.
bool IsRecordDatabase(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot open %1: %2").arg(file, f.errorString()));
    const QByteArray head = f.read(4);
    if (head.size() < 4)
        return false;
    const auto *p = reinterpret_cast<const unsigned char *>(head.constData());
    // Built byte by byte so the result does not depend on the host's byte order; the bytes 01 00
    // 00 00, for example, give 1.
    const int32_t magic =
        int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
    return magic == XMLDB::Magic;
}

// Turns a storage exception into one line. The exception's concrete type picks the wording, and
// the fallback uses detail() when it is non-empty and message() otherwise.
QString Explain(const QString &file, const EKorvaneError &e)
{
    if (dynamic_cast<const EInvalidXMLFile *>(&e))
        return QStringLiteral("%1 is damaged or keyed with another pass string (%2)").arg(file, e.detail());
    if (dynamic_cast<const EXMLIOError *>(&e))
        return QStringLiteral("cannot read %1 (%2)").arg(file, e.detail());
    return QStringLiteral("%1: %2").arg(file, e.detail().isEmpty() ? e.message() : e.detail());
}

// Zero is printed bare and is not turned into a date. 'g' with 15 significant digits keeps
// fractional days, so 45000.5 prints as "45000.5" and is not rounded.
QString DateText(double day)
{
    if (day == 0)
        return QStringLiteral("0");
    const QDate date = DayNumberToDate(day);
    return QStringLiteral("%1 (%2)").arg(day, 0, 'g', 15).arg(date.toString(Qt::ISODate));
}

// Shared by dump (withContents true) and list (false). A single-record file is accepted only by
// plain dump. A database gives a header line with its kind and record count, then one line per
// record, with the record's tree after it when contents are wanted.
int DumpOrList(const Options &opt, bool withContents)
{
    if (opt.args.size() != 2)
        Fail(QStringLiteral("%1 needs exactly one FILE").arg(opt.args.value(0)));
    const QString file = opt.args[1];
    // Checked first so that a missing path or a directory gets a plain message before
    // IsRecordDatabase tries to open it.
    if (!QFileInfo(file).isFile())
        Fail(QStringLiteral("cannot open %1: no such file").arg(file));
    try {
        if (!IsRecordDatabase(file)) {
            // list and --kind apply only to record databases, so either one used on a
            // single-record file is refused.
            if (!withContents || opt.kind)
                Fail(QStringLiteral("%1 is a single-record data file, not a record database").arg(file));
            std::unique_ptr<XMLNode> node = LoadNodeFromFile(file, opt.pass);
            if (!node)
                Fail(QStringLiteral("%1 holds no valid XML tree").arg(file));
            Tree(opt, *node);
            return 0;
        }
        // The kind tag is read before the database is opened, so --kind can be checked first and
        // the same tag is then passed to XMLDB.
        const int32_t kind = XMLDB::ReadSubSign(file);
        if (opt.kind && *opt.kind != kind)
            Fail(QStringLiteral("%1 is a record database of kind %2, not %3").arg(file).arg(kind).arg(*opt.kind));
        XMLDB db(file, kind);
        Line(QStringLiteral("kind %1, %2 records").arg(kind).arg(db.XMList().size()));
        for (const auto &h : db.XMList()) {
            Line(
                QStringLiteral("record %1 date %2 size %3").arg(h->hXMLID).arg(DateText(h->hXMLDate)).arg(h->hXMLSize));
            if (withContents) {
                // Each record is loaded again by the identifier and date from its header; a null
                // result stops the dump.
                const XMLNode *node = db.Load(h->hXMLID, opt.pass, h->hXMLDate);
                if (!node)
                    Fail(QStringLiteral("%1: record %2 cannot be found again").arg(file).arg(h->hXMLID));
                Tree(opt, *node);
            }
        }
    } catch (const EKorvaneError &e) {
        // Any storage exception from the probing, opening or loading above ends here and is
        // reported together with the file name.
        Fail(Explain(file, e));
    }
    return 0;
}

// Reads the whole input as bytes, parses it with XMLNode::Parse and writes it with SaveNodeToFile
// under opt.pass; --raw and --kind play no part. Separate catches let the message say whether
// reading the input or writing the output failed.
int Pack(const Options &opt)
{
    if (opt.args.size() != 3)
        Fail(QStringLiteral("pack needs an XML file and an output file"));
    const QString in = opt.args[1];
    const QString out = opt.args[2];
    QFile f(in);
    if (!f.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot open %1: %2").arg(in, f.errorString()));
    const QByteArray text = f.readAll();
    std::unique_ptr<XMLNode> node;
    try {
        node = XMLNode::Parse(text);
    } catch (const EKorvaneError &e) {
        Fail(QStringLiteral("%1 is not an XML text of Korvane's dialect: %2").arg(in, e.detail()));
    }
    try {
        SaveNodeToFile(*node, out, opt.pass);
    } catch (const EKorvaneError &e) {
        Fail(QStringLiteral("cannot write %1 (%2)").arg(out, e.detail()));
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options opt;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // --version and --help take effect as soon as they are met, so the words after them are
        // never checked.
        if (a == u"--version") {
            std::puts("korvane-dbtool " KORVANE_VERSION);
            return 0;
        }
        if (a == u"-h" || a == u"--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (a == u"--raw") {
            opt.raw = true;
            continue;
        }
        // The next word is always taken as the value, even when it starts with "-": "--pass --raw"
        // sets the pass string to "--raw".
        if (a == u"--pass" || a == u"--kind") {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "korvane-dbtool: %s needs a value\n%s", qPrintable(a), Usage);
                return ExitUsage;
            }
            const QString value = args[++i];
            if (a == u"--pass") {
                opt.pass = value;
            } else {
                bool ok = false;
                // A value such as "7x" does not parse, and the run ends with ExitUsage.
                opt.kind = value.toInt(&ok);
                if (!ok) {
                    std::fprintf(stderr, "korvane-dbtool: --kind needs a number\n");
                    return ExitUsage;
                }
            }
            continue;
        }
        // Options are removed wherever they stand, so "dump --raw x.dat" and "--raw dump x.dat"
        // both leave ["dump", "x.dat"]. An unknown flag such as "--foo" is kept as a word and, if
        // it comes first, is rejected as an unknown command.
        opt.args.append(a);
    }
    // value(0) gives an empty string when no word is left, which selects the "no command given"
    // message.
    const QString command = opt.args.value(0);
    if (command == u"dump")
        return DumpOrList(opt, true);
    if (command == u"list")
        return DumpOrList(opt, false);
    if (command == u"pack")
        return Pack(opt);
    std::fprintf(stderr, "korvane-dbtool: %s\n%s",
                 command.isEmpty() ? "no command given" : qPrintable(QStringLiteral("unknown command ") + command),
                 Usage);
    return ExitUsage;
}
