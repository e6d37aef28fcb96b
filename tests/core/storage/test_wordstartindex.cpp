/*
 * Checks TWordStartIndex against a brute-force use of WordStartPos. Fixed cases pin exact
 * identifiers and positions, a second test covers removal, Clear and identifier reuse, and a
 * seeded random test adds, removes and searches thousands of times, comparing Find with a scan
 * over a QHash holding the same texts. Found turns Find's callback reports into an ordered map,
 * and Expected builds the same map straight from WordStartPos. Both maps are keyed by identifier,
 * so the order in which Find reports its results does not matter.
 */
#include "core/app/StringUtils.h"
#include "core/storage/WordStartIndex.h"

#include <gtest/gtest.h>

#include <QHash>

#include <map>
#include <random>

using namespace korvane;

namespace {

using TFoundMap = std::map<TWordStartIndex::TId, int>;

// The callback always returns true, so the search never stops early. emplace fails when an
// identifier is reported a second time, which is flagged as a test failure; the map keeps the
// position from the first report.
TFoundMap Found(const TWordStartIndex &index, const QStringList &words)
{
    TFoundMap found;
    index.Find(words, [&found](TWordStartIndex::TId id, int pos) {
        EXPECT_TRUE(found.emplace(id, pos).second) << "reported twice: " << id;
        return true;
    });
    return found;
}

// What the index must find: every text holding each word by WordStartPos,
// with the smallest position.
TFoundMap Expected(const QHash<TWordStartIndex::TId, QString> &texts, const QStringList &words)
{
    TFoundMap expected;
    // Without this early return, an empty word list would leave pos at INT_MAX for every text, and
    // every text would be expected as a match.
    if (words.isEmpty())
        return expected;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        int pos = std::numeric_limits<int>::max();
        for (const QString &word : words) {
            const int at = WordStartPos(word, it.value());
            // A position of 0 means the word is absent, and it rules the text out. Otherwise the
            // smallest position wins. For {"OZ", "FAT,"} in "MILK, 2% FAT, 12 OZ", OZ gives 18 and
            // FAT, gives 10, so the result is 10. The loop breaks on 0 because one missing word
            // already excludes the text.
            pos = at == 0 ? 0 : std::min(pos, at);
            if (pos == 0)
                break;
        }
        if (pos > 0)
            expected.emplace(it.key(), pos);
    }
    return expected;
}

} // namespace

// Positions count from 1 at the start of the text. "ICE" in "RICE, ICE CREAM" is 7, not 2, because
// the ICE inside RICE does not start a word, and "GGIE" inside VEGGIE is not found for the same
// reason. A word may begin with punctuation ("%" is at 8) or a blank (" EGG" is at 8, "- EGG" at
// 7). A query word may also be longer than the text word it starts, as "BRÛLÉES" shows, and then
// it finds nothing. A list holding an empty word finds nothing, just like an empty list.
TEST(WordStartIndex, FindsWordStartsWithTheirFirstPosition)
{
    TWordStartIndex index;
    const auto rice = index.Add(u"RICE, ICE CREAM");
    const auto eggs = index.Add(u"EGGS, WHOLE");
    const auto bread = index.Add(u"BREAD - EGG");
    const auto veggie = index.Add(u"VEGGIE BURGER");
    const auto milk = index.Add(u"MILK, 2% FAT, 12 OZ");
    const auto creme = index.Add(u"CRÈME BRÛLÉE");

    const struct
    {
        QStringList words;
        TFoundMap found;
    } cases[] = {
        {{QStringLiteral("ICE")}, {{rice, 7}}},
        {{QStringLiteral("EGG")}, {{eggs, 1}, {bread, 9}}},
        {{QStringLiteral("EGG"), QStringLiteral("WHOLE")}, {{eggs, 1}}},
        {{QStringLiteral("WHOLE"), QStringLiteral("EGGS,")}, {{eggs, 1}}},
        {{QStringLiteral("BURGER")}, {{veggie, 8}}},
        {{QStringLiteral("GGIE")}, {}},
        {{QStringLiteral("2")}, {{milk, 7}}},
        {{QStringLiteral("%")}, {{milk, 8}}},
        {{QStringLiteral("OZ"), QStringLiteral("FAT,")}, {{milk, 10}}},
        {{QStringLiteral("BRÛL")}, {{creme, 7}}},
        {{QStringLiteral("BRÛLÉE")}, {{creme, 7}}},
        {{QStringLiteral("BRÛLÉES")}, {}},
        {{QStringLiteral("- EGG")}, {{bread, 7}}},
        {{QStringLiteral(" EGG")}, {{bread, 8}}},
        {{QStringLiteral("ZZQX")}, {}},
        {{QStringLiteral("EGG"), QString()}, {}},
        {{}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Found(index, c.words), c.found) << c.words.join(u'|').toStdString();

    // The caller may stop the search.
    int reported = 0;
    // Two texts hold EGG, but the callback returns false after the first report, so Find stops and
    // returns false.
    EXPECT_FALSE(index.Find({QStringLiteral("EGG")}, [&reported](TWordStartIndex::TId, int) {
        ++reported;
        return false;
    }));
    EXPECT_EQ(reported, 1);
}

TEST(WordStartIndex, RemovedTextsAreGoneAndIdentifiersNotGivenAgain)
{
    TWordStartIndex index;
    const auto a = index.Add(u"APPLE PIE");
    const auto b = index.Add(u"APPLE JUICE");
    EXPECT_EQ(Found(index, {QStringLiteral("APPLE")}), (TFoundMap{{a, 1}, {b, 1}}));
    // Removing the same identifier twice, or one that was never given, leaves Count at 1 and b
    // untouched.
    index.Remove(a);
    index.Remove(a);
    index.Remove(12345);
    EXPECT_FALSE(index.Contains(a));
    EXPECT_TRUE(index.Text(a).isEmpty());
    EXPECT_EQ(index.Text(b), u"APPLE JUICE");
    EXPECT_EQ(index.Count(), 1);
    EXPECT_EQ(Found(index, {QStringLiteral("APPLE")}), (TFoundMap{{b, 1}}));

    index.Clear();
    EXPECT_EQ(index.Count(), 0);
    EXPECT_TRUE(Found(index, {QStringLiteral("APPLE")}).empty());
    const auto c = index.Add(u"APPLE TART");
    // Even after Clear, the next identifier is greater than every earlier one, so a stale
    // identifier can never name a new text.
    EXPECT_GT(c, b);
    EXPECT_EQ(Found(index, {QStringLiteral("APPLE")}), (TFoundMap{{c, 1}}));
}

// Texts and words over a small alphabet (letters, blanks, punctuation,
// digits, accented letters, surrogate pairs, U+0000), added and removed at
// random between searches, so that additions are searched while pending,
// recent and merged, and removals before and after they are swept out.
TEST(WordStartIndex, AgreesWithWordStartPosThroughAddsAndRemoves)
{
    const QStringList pieces = {QStringLiteral("E"),  QStringLiteral("G"),         QStringLiteral("A"),
                                QStringLiteral("EG"), QStringLiteral(" "),         QStringLiteral(","),
                                QStringLiteral("-"),  QStringLiteral("1"),         QStringLiteral("É"),
                                QStringLiteral("Ж"),  QStringLiteral("ß"),         QStringLiteral("\U0001F600"),
                                QString(QChar(0)),    QStringLiteral("\U0001D400")};
    // The fixed seed makes the run repeatable, so the step number printed on failure reproduces
    // the same state.
    std::mt19937 random(11);
    const auto text = [&](int maxPieces, int minPieces = 0) {
        QString s;
        // Gives between minPieces and maxPieces pieces inclusive; text(6, 1) yields 1 to 6 pieces.
        const int n = minPieces + int(random() % unsigned(maxPieces - minPieces + 1));
        for (int i = 0; i < n; ++i)
            s += pieces[int(random() % unsigned(pieces.size()))];
        return s;
    };
    const auto word = [&] {
        QString w;
        // Blanks are stripped from query words, and the loop retries when the result is empty,
        // because an empty word would match nothing.
        do
            w = text(6, 1).remove(u' ');
        while (w.isEmpty());
        return w;
    };

    TWordStartIndex index;
    QHash<TWordStartIndex::TId, QString> texts;
    for (int step = 0; step < 6000; ++step) {
        // Six in ten steps add, three remove and one searches. An add is forced when the map is
        // empty so that a removal always has a victim.
        const unsigned what = random() % 10;
        if (what < 6 || texts.isEmpty()) {
            const QString t = text(30);
            texts.insert(index.Add(t), t);
        } else if (what < 9) {
            // Picks a random entry by advancing a hash iterator, and keeps the index and the
            // reference map in step.
            const auto victim = std::next(texts.begin(), qsizetype(random() % unsigned(texts.size())));
            index.Remove(victim.key());
            texts.erase(victim);
        } else {
            QStringList words;
            const int n = 1 + int(random() % 3);
            for (int i = 0; i < n; ++i)
                words << word();
            ASSERT_EQ(Found(index, words), Expected(texts, words)) << "step " << step;
        }
    }
    // Most texts removed: the rest of the texts are moved together.
    for (auto it = texts.begin(); it != texts.end();) {
        // About one text in five survives this sweep.
        if (random() % 5 != 0) {
            index.Remove(it.key());
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
    // Count and every surviving Text are checked before searching, so a loss of stored text shows
    // up separately from a search mismatch.
    ASSERT_EQ(index.Count(), texts.size());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        ASSERT_EQ(index.Text(it.key()), it.value());
    for (int i = 0; i < 300; ++i) {
        QStringList words;
        const int n = 1 + int(random() % 3);
        for (int k = 0; k < n; ++k)
            words << word();
        ASSERT_EQ(Found(index, words), Expected(texts, words)) << words.join(u'|').toStdString();
    }
}
