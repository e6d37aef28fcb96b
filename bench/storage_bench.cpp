// Storage engine benchmarks. Each group has a baseline measured in the same
// run; bench/README.md records the ratios.

#include "core/storage/Coder.h"
#include "core/storage/DayNumber.h"
#include "core/storage/PData.h"
#include "core/storage/XMLDatabase.h"
#include "core/storage/XMLUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <fcntl.h>
#include <random>
#include <unistd.h>

using namespace korvane;

namespace {

// A food-log-like tree: days of meals of portions, each with the attributes
// a logged food carries. About 520 bytes of text per portion.
std::unique_ptr<XMLNode> RealisticTree(qsizetype targetBytes)
{
    // Adds whole days until the rendered text reaches targetBytes, so the result overshoots by up
    // to one day. Render runs over the whole tree on each check, which is outside every timed
    // loop. Seed 42 gives the same tree on every call with the same target.
    auto root = std::make_unique<XMLNode>(QStringLiteral("FoodLog"));
    std::mt19937 random(42);
    const QStringList names = {QStringLiteral("Chicken, broilers or fryers, breast, meat only, roasted"),
                               QStringLiteral("Egg, whole, cooked, hard-boiled"),
                               QStringLiteral("Oats, regular and quick, not fortified, dry"),
                               QStringLiteral("Milk, reduced fat, fluid, 2% milkfat"),
                               QStringLiteral("Apples, raw, with skin"),
                               QStringLiteral("Rice, white, long-grain, cooked")};
    int day = 0;
    // A day holds 4 meals of 5 portions, 20 portions in all. Example: CommitFile's target of 600
    // stops after one day, because one day already renders past 600 bytes.
    while (root->Render().size() < targetBytes) {
        XMLNode *d = root->AddNode(QStringLiteral("Day"));
        // Day numbers start at 46000 and rise by one per day.
        d->AddAttrF(QStringLiteral("D"), 46000 + day++);
        for (int m = 0; m < 4; ++m) {
            XMLNode *meal = d->AddNode(QStringLiteral("Meal"));
            meal->AddAttr(QStringLiteral("N"), QStringLiteral("Meal %1").arg(m + 1));
            for (int f = 0; f < 5; ++f) {
                XMLNode *food = meal->AddNode(QStringLiteral("WFood"));
                food->AddAttr(QStringLiteral("N"), names[int(random() % names.size())]);
                food->AddAttrI(QStringLiteral("ID"), int(random() % 9000));
                // Eight float attributes per portion, each from 0.00 to 999.99.
                for (const char *key : {"E", "P", "F", "C", "A", "Fi", "W", "Q"})
                    food->AddAttrF(QString::fromLatin1(key), double(random() % 100000) / 100.0);
                food->AddNode(QStringLiteral("U"))->AddAttr(QStringLiteral("N"), QStringLiteral("cup, chopped"));
            }
        }
    }
    return root;
}

// The first call renders both texts, since both statics initialise then. Sizes below 1 MiB select
// the roughly 50 KiB text. Example: Arg 50<<10 = 51,200 picks small, and 2<<20 = 2,097,152 picks
// large.
const QByteArray &Text(int64_t size)
{
    static QByteArray small = RealisticTree(50 * 1024)->Render();
    static QByteArray large = RealisticTree(2 * 1024 * 1024)->Render();
    return size < 1024 * 1024 ? small : large;
}

// Container save: render-free part (compress, CRC, encipher) against raw
// compress2 + crc32 of the same text.
void BM_Save_RawZlib(benchmark::State &state)
{
    const QByteArray &text = Text(state.range(0));
    // compressBound is zlib's worst-case output size, so compress2 always has room. len is reset
    // each pass because compress2 overwrites it with the actual length.
    std::vector<Bytef> out(compressBound(uLong(text.size())));
    for (auto _ : state) {
        uLongf len = uLongf(out.size());
        compress2(out.data(), &len, reinterpret_cast<const Bytef *>(text.constData()), uLong(text.size()),
                  Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(crc32(0, out.data(), uInt(len)));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_Save_Container(benchmark::State &state)
{
    const QByteArray &text = Text(state.range(0));
    for (auto _ : state) {
        // The '#' byte goes ahead of the compressed bytes. The load benchmarks skip it by starting
        // one byte in.
        QByteArray payload = '#' + ZCompress(text.constData(), text.size());
        benchmark::DoNotOptimize(SealContainer(payload, DataPassString()));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

// Including rendering the tree, for reference.
void BM_Save_TreeToContainer(benchmark::State &state)
{
    // Parsing happens once, outside the timing. Each pass renders the tree through SaveToBytes and
    // seals it.
    const auto tree = XMLNode::Parse(Text(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(SealContainer(tree->SaveToBytes(), DataPassString()));
    state.SetBytesProcessed(state.iterations() * Text(state.range(0)).size());
}

// Container load: decipher, CRC, inflate against raw uncompress + crc32.
void BM_Load_RawZlib(benchmark::State &state)
{
    const QByteArray &text = Text(state.range(0));
    // Compression is done once. The output buffer is exactly the text size, which is what
    // uncompress needs.
    const QByteArray packed = ZCompress(text.constData(), text.size());
    std::vector<Bytef> out(size_t(text.size()));
    for (auto _ : state) {
        uLongf len = uLongf(out.size());
        uncompress(out.data(), &len, reinterpret_cast<const Bytef *>(packed.constData()), uLong(packed.size()));
        // The CRC runs over the packed input, standing in for the check done on the stored bytes
        // before inflating.
        benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef *>(packed.constData()), uInt(packed.size())));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_Load_Container(benchmark::State &state)
{
    const QByteArray &text = Text(state.range(0));
    // The container is sealed once. Each pass unseals it with the same pass string and then
    // inflates past the '#' byte, capped at MaxInflatedSize.
    const QByteArray container = SealContainer('#' + ZCompress(text.constData(), text.size()), DataPassString());
    for (auto _ : state) {
        const QByteArray payload = UnsealContainer(container.constData(), container.size(), DataPassString());
        benchmark::DoNotOptimize(ZDecompress(payload.constData() + 1, payload.size() - 1, XMLNode::MaxInflatedSize));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_Load_InflateOnly(benchmark::State &state)
{
    const QByteArray &text = Text(state.range(0));
    const QByteArray packed = ZCompress(text.constData(), text.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(ZDecompress(packed.constData(), packed.size(), XMLNode::MaxInflatedSize));
    // No bytes-processed is set here. The counter reports the compressed size in KiB instead.
    state.counters["packed_kb"] = double(packed.size()) / 1024;
}

// Including parsing into a tree, for reference.
void BM_Load_ContainerToTree(benchmark::State &state)
{
    const QByteArray &text = Text(state.range(0));
    const QByteArray container = SealContainer('#' + ZCompress(text.constData(), text.size()), DataPassString());
    for (auto _ : state) {
        const QByteArray payload = UnsealContainer(container.constData(), container.size(), DataPassString());
        // Parse takes the payload with its '#' byte still attached, the same form the element-bomb
        // benchmark feeds it.
        benchmark::DoNotOptimize(XMLNode::Parse(payload));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

BENCHMARK(BM_Save_RawZlib)->Arg(50 << 10)->Arg(2 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save_Container)->Arg(50 << 10)->Arg(2 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Save_TreeToContainer)->Arg(50 << 10)->Arg(2 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load_RawZlib)->Arg(50 << 10)->Arg(2 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load_Container)->Arg(50 << 10)->Arg(2 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load_InflateOnly)->Arg(50 << 10)->Arg(2 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load_ContainerToTree)->Arg(50 << 10)->Arg(2 << 20)->Unit(benchmark::kMicrosecond);

// --- Record databases ----------------------------------------------------------

struct Folder
{
    // The directory is removed when the Folder is destroyed. The static Folders below last until
    // exit.
    QTemporaryDir dir;
    QString Path(const QString &name) const { return dir.filePath(name); }
};

// W is 70 + i%20, ranging from 70 to 89.
std::unique_ptr<XMLNode> SmallRecord(int i)
{
    auto node = std::make_unique<XMLNode>(QStringLiteral("Weight"));
    node->AddAttrF(QStringLiteral("W"), 70 + i % 20);
    node->AddAttrF(QStringLiteral("BF"), -1);
    return node;
}

void BM_OpenDatabase(benchmark::State &state)
{
    // The file is named after the argument and built only if missing, so repeated runs within one
    // process reuse it. Each iteration times opening the database and listing it.
    static Folder folder;
    const QString file = folder.Path(QStringLiteral("DB%1.DAT").arg(state.range(0)));
    if (!QFile::exists(file)) {
        XMLDB db(file, 666);
        for (int i = 0; i < state.range(0); ++i)
            db.Save(SmallRecord(i), 111, DataPassString(), 40000 + i);
    }
    for (auto _ : state) {
        XMLDB db(file, 666);
        benchmark::DoNotOptimize(db.XMList().size());
    }
}
BENCHMARK(BM_OpenDatabase)->Arg(10000)->Unit(benchmark::kMillisecond);

// CopyFromXML reads W into Value, and CopyToXML writes through SmallRecord. Example: the default
// Value of 0 is stored as W = 70.
class TNumberRecord : public TDBD
{
public:
    void CopyFromXML(const XMLNode &X) override { Value = X.GetAttrF(u"W"); }
    std::unique_ptr<XMLNode> CopyToXML() const override { return SmallRecord(int(Value)); }
    double Value = 0;
};

// Ten years of daily records of all twelve kinds.
TDatedRecords &TenYears()
{
    // Built once. Kinds 111 to 122 are registered before anything is written or read.
    static Folder folder;
    static std::unique_ptr<TDatedRecords> index;
    if (!index) {
        for (int kind = 111; kind <= 122; ++kind)
            RegisterDatedKind(kind, [] { return std::unique_ptr<TDBD>(std::make_unique<TNumberRecord>()); });
        {
            // The writer lives in its own scope so it is gone before the index opens the same
            // folder. CommitAll runs before that happens.
            TDatedRecords writer(folder.dir.path());
            // Starting at 2016-01-01, 3,653 days cover ten years including three leap days. That
            // gives 43,836 records across the 12 kinds.
            const double first = DateToDayNumber(QDate(2016, 1, 1));
            for (int d = 0; d < 3653; ++d) {
                for (int kind = 111; kind <= 122; ++kind)
                    writer.AddDatedRecord(std::make_unique<TNumberRecord>(), kind, first + d)->Save();
            }
            writer.CommitAll();
        }
        index = std::make_unique<TDatedRecords>(folder.dir.path());
    }
    return *index;
}

void BM_OpenDatedRecords_TenYears(benchmark::State &state)
{
    const QString folder = TenYears().Manager().Folder;
    for (auto _ : state) {
        TDatedRecords index(folder);
        benchmark::DoNotOptimize(index.List(112).size());
    }
}
BENCHMARK(BM_OpenDatedRecords_TenYears)->Unit(benchmark::kMillisecond);

void BM_FindDatedRecord_TenYears(benchmark::State &state)
{
    TDatedRecords &index = TenYears();
    std::mt19937 random(5);
    // Probes start a month before the first record and span 3,800 days, so some fall before the
    // first day and some after the last. The +0.5 puts every probe mid-day. All 4,096 probes are
    // drawn before timing starts.
    const double first = DateToDayNumber(QDate(2015, 12, 1));
    std::vector<double> probes(4096);
    for (double &p : probes)
        p = first + double(random() % 3800) + 0.5;
    size_t i = 0;
    for (auto _ : state) {
        // i%12 cycles through the twelve kinds, and i&4095 wraps the probe index.
        benchmark::DoNotOptimize(index.FindDatedRecord(111 + int(i % 12), probes[i & 4095]));
        ++i;
    }
}
BENCHMARK(BM_FindDatedRecord_TenYears)->Unit(benchmark::kNanosecond);

// Commit with one changed record in a 2,000-record database, against a plain
// copy of the same file (with and without the same flush to disk).
const QString &CommitFile()
{
    static Folder folder;
    static QString file = folder.Path(QStringLiteral("FF.DAT"));
    if (!QFile::exists(file)) {
        // 2,000 one-day trees are stored under keys 10 to 2009.
        XMLDB db(file, 643332);
        for (int i = 0; i < 2000; ++i)
            db.Save(RealisticTree(600), 10 + i, DataPassString(), 0);
    }
    return file;
}

void BM_Commit_OneChangeOf2000(benchmark::State &state)
{
    const QString &file = CommitFile();
    // The database is opened once. Save consumes its node, so each pass hands over a fresh clone
    // of record under key 500 and then commits.
    XMLDB db(file, 643332);
    auto record = RealisticTree(600);
    for (auto _ : state) {
        db.Save(record->Clone(), 500, DataPassString(), 0);
        db.Commit();
    }
    state.counters["file_kb"] = double(QFile(file).size()) / 1024;
}

void CopyFile(const QString &from, const QString &to, bool sync)
{
    QFile in(from);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    // O_TRUNC makes each copy replace the previous one.
    const int fd = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.constData(), size_t(bytes.size())));
    // With sync, the time includes flushing to disk, matching the flush the commit benchmark is
    // compared against.
    if (sync)
        ::fsync(fd);
    ::close(fd);
}

void BM_Commit_PlainCopy(benchmark::State &state)
{
    const QString &file = CommitFile();
    const QString copy = file + QStringLiteral(".copy");
    for (auto _ : state)
        CopyFile(file, copy, false);
}

void BM_Commit_PlainCopyFsync(benchmark::State &state)
{
    const QString &file = CommitFile();
    const QString copy = file + QStringLiteral(".copy");
    for (auto _ : state)
        CopyFile(file, copy, true);
}

BENCHMARK(BM_Commit_PlainCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Commit_PlainCopyFsync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Commit_OneChangeOf2000)->Unit(benchmark::kMicrosecond);

} // namespace
