// Writes the first seeds of the fuzz targets' corpora (tests/fuzz/corpus):
// small sound inputs of every form each target reads.
//
//   korvane_fuzz_seeds CORPUS_FOLDER

#include "../support/PackageSamples.h"

#include "core/app/BackupsManager.h"
#include "core/reports/ImportExportModel.h"
#include "core/storage/XMLData.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace korvane;

namespace {

// Creates the parent folder first; a failed open or short write is only reported on stderr, so the
// remaining seeds are still written.
void Put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A tree with integer, floating-point and text attributes, text that needs escaping and characters
// outside Latin-1, a text value before the children, and one child per item, each holding a leaf,
// so the item count sets the output's size.
std::unique_ptr<XMLNode> Sample(int items)
{
    auto root = std::make_unique<XMLNode>(QStringLiteral("Log"));
    root->AddAttrI(QStringLiteral("ID"), 42);
    root->AddAttrF(QStringLiteral("Weight"), 72.5);
    root->AddAttr(QStringLiteral("Name"), QStringLiteral("M\u00fcller & <Sons> \"q\" 'a'"));
    root->AddAttr(QStringLiteral("Wide"), QStringLiteral("\u0416\u4e2d"));
    root->Value = QStringLiteral("text before the children");
    for (int i = 0; i < items; ++i) {
        XMLNode *item = root->AddNode(QStringLiteral("Item"));
        item->AddAttrI(QStringLiteral("N"), i);
        item->AddNode(QStringLiteral("Leaf"))->Value = QStringLiteral("leaf %1 \u0416").arg(i);
    }
    return root;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvane_fuzz_seeds CORPUS_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QByteArray small = Sample(1)->SaveToBytes();  // plain text
    const QByteArray large = Sample(40)->SaveToBytes(); // compressed
    const QByteArray binary("\x3e\x03\x00\x00\x00" "abc" "\x3e\x00\x00\x00\x00", 13);
    Put(out + QStringLiteral("/xmlparse/plain"), small);
    Put(out + QStringLiteral("/xmlparse/compressed"), large);
    // Render's output of the same 40-item tree, so the parser's corpus holds this tree in both of
    // its written forms.
    Put(out + QStringLiteral("/xmlparse/inflated"), Sample(40)->Render());
    Put(out + QStringLiteral("/xmlparse/binary"), binary);
    Put(out + QStringLiteral("/xmlparse/binary-empty"), QByteArray("\x3e\xff\xff\xff\xff", 5));
    // The same three payloads sealed with DataPassString, so the container target starts from
    // files its loader opens.
    Put(out + QStringLiteral("/container/plain"), SealContainer(small, DataPassString()));
    Put(out + QStringLiteral("/container/compressed"), SealContainer(large, DataPassString()));
    Put(out + QStringLiteral("/container/binary"), SealContainer(binary, DataPassString()));

    QTemporaryDir scratch;
    const QString db = scratch.filePath(QStringLiteral("FF.DAT"));
    {
        // Three records, with identifiers 10, 11 and 12 and different dates, the last one large;
        // Commit and the end of the block close the database before its bytes are read.
        XMLDB records(db, 643332);
        records.Save(Sample(1), 10, DataPassString(), 0);
        records.Save(Sample(3), 11, DataPassString(), 46000);
        records.Save(Sample(40), 12, DataPassString(), 46001.5);
        records.Commit();
    }
    Put(out + QStringLiteral("/xmldb/three-records"), Read(db));
    const QString empty = scratch.filePath(QStringLiteral("PS12026.dat"));
    { XMLDB records(empty, 666); }
    Put(out + QStringLiteral("/xmldb/header-only"), Read(empty));

    // A data folder with a user folder nested two levels deep, a sealed tree and plain files,
    // backed up with WriteBackup; any status but bsDone ends the program with 1.
    const QString data = scratch.filePath(QStringLiteral("data"));
    QDir().mkpath(data + QStringLiteral("/usr1/sub"));
    Put(data + QStringLiteral("/usr1/LI.DAT"), SealContainer(small, DataPassString()));
    Put(data + QStringLiteral("/usr1/sub/x.dat"), "x");
    Put(data + QStringLiteral("/settings.dat"), "settings");
    Put(data + QStringLiteral("/foods.dat"), "foods");
    const QString backup = scratch.filePath(QStringLiteral("all.kvb"));
    if (WriteBackup(data, backup).Status != bsDone)
        return 1;
    Put(out + QStringLiteral("/backup/two-levels"), Read(backup));
    Put(out + QStringLiteral("/backup/empty"), QByteArray("\xba\x1c\x85\x00\x00\x00\x00\x00", 8));

    // A package of one item of every kind (two of most), and a new, empty one.
    samples::UseDataFolder(scratch.filePath(QStringLiteral("installation")));
    // The first OpenPackage creates the package, which is saved as the empty seed after
    // ClosePackage, then reopened and filled with ExportEveryKind.
    samples::AddItemsOfEveryKind();
    {
        TImportExportModel model;
        if (model.OpenPackage(scratch.filePath(QStringLiteral("P.KVP")), QString()) != psOpen)
            return 1;
        model.ClosePackage();
        Put(out + QStringLiteral("/package/empty"), Read(scratch.filePath(QStringLiteral("P.KVP"))));
        if (model.OpenPackage(scratch.filePath(QStringLiteral("P.KVP")), QString()) != psOpen)
            return 1;
        samples::ExportEveryKind(model);
        model.ClosePackage();
    }
    // The package file is read only after the model is closed and the stores released.
    samples::ReleaseStores();
    Put(out + QStringLiteral("/package/every-kind"), Read(scratch.filePath(QStringLiteral("P.KVP"))));
    std::printf("seeds written to %s\n", qPrintable(out));
    return 0;
}
