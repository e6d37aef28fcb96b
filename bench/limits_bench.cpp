// Parsing cost on huge, deep and hostile inputs: the time per byte must stay
// flat as inputs grow (linear time), and the limits must refuse a bomb in
// the time its first million elements take. bench/README.md records the
// ratios of the largest to the smallest size.

#include "core/storage/VarConsts.h"
#include "core/storage/XMLData.h"

#include <benchmark/benchmark.h>

using namespace korvane;

namespace {

QByteArray Repeated(const QByteArray &head, const QByteArray &unit, qint64 count, const QByteArray &tail)
{
    QByteArray out = head;
    out.reserve(head.size() + unit.size() * count + tail.size());
    for (qint64 i = 0; i < count; ++i)
        out += unit;
    return out + tail;
}

void Parse(benchmark::State &state, const QByteArray &text)
{
    for (auto _ : state) {
        auto tree = XMLNode::Parse(text);
        benchmark::DoNotOptimize(tree.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
    state.SetComplexityN(text.size());
}

// Many siblings with attributes: a huge flat tree.
void BM_Parse_Flat(benchmark::State &state)
{
    Parse(state, Repeated("<R>", "<Item N=\"12\" Q=\" 7.50000000000000E+0001\">text</Item>\r\n", state.range(0), "</R>"));
}
BENCHMARK(BM_Parse_Flat)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

// Chains nested to the deepest level allowed, one after another.
void BM_Parse_Deep(benchmark::State &state)
{
    const QByteArray chain =
        Repeated("", "<a k=\"v\">", XMLNode::MaxDepth - 1, "") + Repeated("", "</a>", XMLNode::MaxDepth - 1, "");
    Parse(state, Repeated("<R>", chain, state.range(0), "</R>"));
}
BENCHMARK(BM_Parse_Deep)->RangeMultiplier(10)->Range(2, 200)->Complexity(benchmark::oN);

// One long text value, escaped entities throughout.
void BM_Parse_LongValue(benchmark::State &state)
{
    Parse(state, Repeated("<R>", "a &amp; b &lt; c ", state.range(0), "</R>"));
}
BENCHMARK(BM_Parse_LongValue)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

// A compressed bomb of more elements than allowed: refused, in the time
// the allowed ones take.
void BM_Refuse_ElementBomb(benchmark::State &state)
{
    const QByteArray text = Repeated("<R>", "<a></a>", XMLNode::MaxNodes + 1, "</R>");
    const QByteArray packed = '#' + ZCompress(text.constData(), text.size());
    for (auto _ : state) {
        try {
            XMLNode::Parse(packed);
        } catch (const EInvalidXMLFile &) {
        }
    }
    state.counters["compressed_bytes"] = double(packed.size());
}
BENCHMARK(BM_Refuse_ElementBomb)->Unit(benchmark::kMillisecond);

} // namespace
